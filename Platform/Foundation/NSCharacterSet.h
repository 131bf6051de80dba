#pragma once

#include "Foundation/NSObject.h"

#include <bitset>
#include <memory>
#include <string>
#include <string_view>

// A set of ASCII characters, as percent-encoding needs: every byte outside
// the set, including all bytes of non-ASCII UTF-8, is escaped.
class NSCharacterSet : public NSObject {
public:
    explicit NSCharacterSet(std::string_view characters);

    // What a URL's query may hold unescaped: the unreserved characters, the
    // sub-delimiters, ':', '@', '/' and '?'.
    static std::shared_ptr<NSCharacterSet> URLQueryAllowedCharacterSet();

    bool characterIsMember(unsigned char character) const { return character < 128 && m_members.test(character); }

private:
    std::bitset<128> m_members;
};

// The text with every byte outside the allowed set written as %XX (upper-case hex).
std::string stringByAddingPercentEncodingWithAllowedCharacters(std::string_view text, const NSCharacterSet& allowed);
