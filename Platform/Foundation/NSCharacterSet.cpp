#include "Foundation/NSCharacterSet.h"

namespace {

constexpr std::string_view kAlphanumerics = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kUnreservedMarks = "-._~";
constexpr std::string_view kSubDelimiters = "!$&'()*+,;=";
constexpr std::string_view kQueryExtras = ":@/?";
constexpr char kHexDigits[] = "0123456789ABCDEF";

}

NSCharacterSet::NSCharacterSet(std::string_view characters)
{
    for (char character : characters) {
        auto byte = static_cast<unsigned char>(character);
        if (byte < m_members.size())
            m_members.set(byte);
    }
}

std::shared_ptr<NSCharacterSet> NSCharacterSet::URLQueryAllowedCharacterSet()
{
    static const auto set = make<NSCharacterSet>(std::string(kAlphanumerics) + std::string(kUnreservedMarks)
        + std::string(kSubDelimiters) + std::string(kQueryExtras));
    return set;
}

std::string stringByAddingPercentEncodingWithAllowedCharacters(std::string_view text, const NSCharacterSet& allowed)
{
    std::string encoded;
    encoded.reserve(text.size());
    for (char character : text) {
        auto byte = static_cast<unsigned char>(character);
        if (allowed.characterIsMember(byte)) {
            encoded += character;
        } else {
            encoded += '%';
            encoded += kHexDigits[byte >> 4];
            encoded += kHexDigits[byte & 0xF];
        }
    }
    return encoded;
}
