#include "Foundation/NSCharacterSet.h"
#include "Foundation/NSURL.h"
#include "Foundation/NSURLQueryItem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ParseCase {
    const char* text;
    const char* scheme; // none: the text is not a URL
    const char* host;
    const char* path;
};

std::ostream& operator<<(std::ostream& stream, const ParseCase& parseCase)
{
    return stream << '"' << parseCase.text << '"';
}

class NSURLParsing : public testing::TestWithParam<ParseCase> { };

using Items = std::vector<std::pair<std::string, std::optional<std::string>>>;

Items itemsOf(const NSURL& url)
{
    Items items;
    for (const auto& item : url.queryItems())
        items.emplace_back(item->name(), item->value());
    return items;
}

} // namespace

TEST_P(NSURLParsing, AcceptsAbsoluteURLsOnly)
{
    const ParseCase& expected = GetParam();
    auto url = NSURL::URLWithString(expected.text);
    if (!expected.scheme) {
        EXPECT_EQ(url, nullptr);
        return;
    }
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->scheme(), expected.scheme);
    EXPECT_EQ(url->host(), expected.host);
    EXPECT_EQ(url->path(), expected.path);
    EXPECT_EQ(url->absoluteString(), expected.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, NSURLParsing,
    testing::Values(ParseCase { "mailto:support@example.com", "mailto", "", "support@example.com" },
        ParseCase { "mailto:support@example.com?subject=Hello%20there", "mailto", "", "support@example.com" },
        ParseCase { "https://www.example.com/a/b.html?x=1#top", "https", "www.example.com", "/a/b.html" },
        ParseCase { "HTTP://user:pw@Example.com:8080", "HTTP", "Example.com", "" },
        ParseCase { "http://[::1]:80/", "http", "::1", "/" },
        ParseCase { "http://caf%C3%A9.example/", "http", "caf\xC3\xA9.example", "/" },
        ParseCase { "twitter://user?screen_name=smudgewell", "twitter", "user", "" },
        ParseCase { "x-app+v1.2:", "x-app+v1.2", "", "" },
        // Not URLs: no scheme, a bad scheme, characters a URL cannot hold, broken escapes, a bad port.
        ParseCase { "", nullptr, nullptr, nullptr }, ParseCase { "www.example.com", nullptr, nullptr, nullptr },
        ParseCase { ":nothing", nullptr, nullptr, nullptr }, ParseCase { "1http://example.com", nullptr, nullptr, nullptr },
        ParseCase { "mailto:some one@example.com", nullptr, nullptr, nullptr },
        ParseCase { "mailto:someone@example.com ", nullptr, nullptr, nullptr },
        ParseCase { "http://example.com/caf\xC3\xA9", nullptr, nullptr, nullptr },
        ParseCase { "http://example.com/%", nullptr, nullptr, nullptr },
        ParseCase { "http://example.com/%4", nullptr, nullptr, nullptr },
        ParseCase { "http://example.com/%zz", nullptr, nullptr, nullptr },
        ParseCase { "http://example.com/a\"b", nullptr, nullptr, nullptr },
        ParseCase { "http://example.com/#a#b", nullptr, nullptr, nullptr },
        ParseCase { "http://example.com:80a/", nullptr, nullptr, nullptr },
        ParseCase { "http://exa[mple.com/", nullptr, nullptr, nullptr },
        ParseCase { "http://[::1/", nullptr, nullptr, nullptr }));

TEST(NSURL, QueryItemsOfAnApplicationAddressAreDecodedInOrder)
{
    auto url = NSURL::URLWithString("twitter://user?screen_name=smudge%20well&flag&empty=&a+b=c%3Dd&&x=%E2%82%AC#frag");
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->query(), "screen_name=smudge%20well&flag&empty=&a+b=c%3Dd&&x=%E2%82%AC");
    Items expected { { "screen_name", "smudge well" }, { "flag", std::nullopt }, { "empty", "" }, { "a+b", "c=d" },
        { "x", "\xE2\x82\xAC" } };
    EXPECT_EQ(itemsOf(*url), expected);
}

TEST(NSURL, AnAddressWithoutQueryHasNoItems)
{
    auto url = NSURL::URLWithString("mailto:someone@example.com");
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->query(), std::nullopt);
    EXPECT_TRUE(url->queryItems().empty());
}

TEST(NSURL, EqualWhenTheTextIs)
{
    auto url = NSURL::URLWithString("https://example.com/");
    EXPECT_TRUE(url->isEqual(*NSURL::URLWithString("https://example.com/")));
    EXPECT_FALSE(url->isEqual(*NSURL::URLWithString("https://example.com")));
}

TEST(NSCharacterSet, QueryAllowedSetEscapesEverythingElse)
{
    const std::vector<std::pair<std::string, std::string>> cases {
        { "AZaz09-._~", "AZaz09-._~" },
        { "!$&'()*+,;=:@/?", "!$&'()*+,;=:@/?" },
        { "a b", "a%20b" },
        { "100%", "100%25" },
        { "#[]\"<>\\^`{|}", "%23%5B%5D%22%3C%3E%5C%5E%60%7B%7C%7D" },
        { "caf\xC3\xA9 \xE2\x82\xAC", "caf%C3%A9%20%E2%82%AC" },
        { std::string("\x00\x7F\n", 3), "%00%7F%0A" },
        { "", "" },
    };
    const auto& allowed = *NSCharacterSet::URLQueryAllowedCharacterSet();
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(stringByAddingPercentEncodingWithAllowedCharacters(text, allowed), encoded) << text;
}

TEST(NSCharacterSet, AnEncodedAddressParsesAndDecodesBack)
{
    std::string subject = "Smudgewell feedback: 50% off & more? caf\xC3\xA9";
    std::string encoded = stringByAddingPercentEncodingWithAllowedCharacters(subject, *NSCharacterSet::URLQueryAllowedCharacterSet());
    auto url = NSURL::URLWithString("mailto:support@example.com?subject=" + encoded);
    ASSERT_NE(url, nullptr);
    // '&' is allowed in a query, so it splits the value: callers escape it themselves.
    auto items = itemsOf(*url);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (Items::value_type { "subject", "Smudgewell feedback: 50% off " }));
    EXPECT_EQ(items[1], (Items::value_type { " more? caf\xC3\xA9", std::nullopt }));
}
