#include "Foundation/NSURL.h"

#include "Foundation/NSURLQueryItem.h"


namespace {

bool isAlpha(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

bool isHexDigit(char character)
{
    return isDigit(character) || (character >= 'a' && character <= 'f') || (character >= 'A' && character <= 'F');
}

int hexValue(char character)
{
    if (isDigit(character))
        return character - '0';
    return (character | 0x20) - 'a' + 10;
}

bool isUnreserved(char character)
{
    return isAlpha(character) || isDigit(character) || character == '-' || character == '.' || character == '_' || character == '~';
}

bool isSubDelimiter(char character)
{
    return std::string_view("!$&'()*+,;=").find(character) != std::string_view::npos;
}

// True when every character is unreserved, a sub-delimiter, one of the
// extras, or part of a well-formed %XX escape.
bool isWellFormed(std::string_view text, std::string_view extras)
{
    for (std::size_t index = 0; index < text.size(); ++index) {
        char character = text[index];
        if (character == '%') {
            if (index + 2 >= text.size() || !isHexDigit(text[index + 1]) || !isHexDigit(text[index + 2]))
                return false;
            index += 2;
        } else if (!isUnreserved(character) && !isSubDelimiter(character) && extras.find(character) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

std::string percentDecoded(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '%' && index + 2 < text.size() && isHexDigit(text[index + 1]) && isHexDigit(text[index + 2])) {
            decoded += static_cast<char>(hexValue(text[index + 1]) * 16 + hexValue(text[index + 2]));
            index += 2;
        } else {
            decoded += text[index];
        }
    }
    return decoded;
}

bool isScheme(std::string_view scheme)
{
    if (scheme.empty() || !isAlpha(scheme.front()))
        return false;
    for (char character : scheme) {
        if (!isAlpha(character) && !isDigit(character) && character != '+' && character != '-' && character != '.')
            return false;
    }
    return true;
}

bool isPort(std::string_view port)
{
    for (char character : port) {
        if (!isDigit(character))
            return false;
    }
    return true;
}

// The host of an authority ([userinfo "@"] host [":" port]), escapes
// decoded; none when the authority is malformed.
std::optional<std::string> hostOfAuthority(std::string_view authority)
{
    if (auto at = authority.find('@'); at != std::string_view::npos) {
        if (!isWellFormed(authority.substr(0, at), ":"))
            return std::nullopt;
        authority.remove_prefix(at + 1);
    }
    std::string_view host;
    std::string_view rest;
    if (authority.starts_with('[')) {
        auto close = authority.find(']');
        if (close == std::string_view::npos || !isWellFormed(authority.substr(1, close - 1), ":"))
            return std::nullopt;
        host = authority.substr(1, close - 1);
        rest = authority.substr(close + 1);
    } else {
        auto colon = authority.find(':');
        host = authority.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
        if (!isWellFormed(host, ""))
            return std::nullopt;
    }
    if (!rest.empty() && (rest.front() != ':' || !isPort(rest.substr(1))))
        return std::nullopt;
    return percentDecoded(host);
}

} // namespace

NSURL::NSURL(Parts parts)
    : m_absoluteString(std::move(parts.absoluteString))
    , m_scheme(std::move(parts.scheme))
    , m_host(std::move(parts.host))
    , m_path(std::move(parts.path))
    , m_query(std::move(parts.query))
{
}

std::shared_ptr<NSURL> NSURL::URLWithString(std::string_view text)
{
    auto parts = parse(text);
    if (!parts)
        return nullptr;
    return std::shared_ptr<NSURL>(new NSURL(std::move(*parts)));
}

std::optional<NSURL::Parts> NSURL::parse(std::string_view text)
{
    auto colon = text.find(':');
    if (colon == std::string_view::npos || !isScheme(text.substr(0, colon)))
        return std::nullopt;
    Parts parts { std::string(text), std::string(text.substr(0, colon)), {}, {}, {} };
    std::string_view rest = text.substr(colon + 1);

    auto hash = rest.find('#');
    if (hash != std::string_view::npos) {
        if (!isWellFormed(rest.substr(hash + 1), ":@/?"))
            return std::nullopt;
        rest = rest.substr(0, hash);
    }
    auto question = rest.find('?');
    if (question != std::string_view::npos) {
        if (!isWellFormed(rest.substr(question + 1), ":@/?"))
            return std::nullopt;
        parts.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        auto pathStart = rest.find('/', 2);
        auto host = hostOfAuthority(rest.substr(2, pathStart == std::string_view::npos ? std::string_view::npos : pathStart - 2));
        if (!host)
            return std::nullopt;
        parts.host = std::move(*host);
        rest = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    }
    if (!isWellFormed(rest, ":@/"))
        return std::nullopt;
    parts.path = std::string(rest);
    return parts;
}

std::vector<std::shared_ptr<NSURLQueryItem>> NSURL::queryItems() const
{
    std::vector<std::shared_ptr<NSURLQueryItem>> items;
    if (!m_query)
        return items;
    std::string_view query = *m_query;
    while (!query.empty()) {
        auto ampersand = query.find('&');
        std::string_view item = query.substr(0, ampersand);
        query = ampersand == std::string_view::npos ? std::string_view() : query.substr(ampersand + 1);
        if (item.empty())
            continue;
        auto equals = item.find('=');
        std::optional<std::string> value;
        if (equals != std::string_view::npos)
            value = percentDecoded(item.substr(equals + 1));
        items.push_back(make<NSURLQueryItem>(percentDecoded(item.substr(0, equals)), std::move(value)));
    }
    return items;
}

bool NSURL::isEqual(const NSObject& other) const
{
    auto* url = dynamic_cast<const NSURL*>(&other);
    return url && url->m_absoluteString == m_absoluteString;
}
