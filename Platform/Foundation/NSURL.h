#pragma once

#include "Foundation/NSObject.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class NSURLQueryItem;

// An absolute address as RFC 3986 writes it: scheme ":" then an optional
// "//" authority, a path, an optional "?" query and "#" fragment.
class NSURL : public NSObject {
public:
    // None when the text is not an absolute URL: no scheme, a character a
    // URL cannot hold (a space, a non-ASCII byte...) or a malformed %-escape.
    static std::shared_ptr<NSURL> URLWithString(std::string_view text);

    const std::string& absoluteString() const { return m_absoluteString; }
    // As written; schemes compare case-insensitively.
    const std::string& scheme() const { return m_scheme; }
    // Escapes decoded, an IP literal without its brackets; empty when the
    // address has no authority ("mailto:someone@example.com").
    const std::string& host() const { return m_host; }
    // As written, escapes kept ("someone@example.com" for the address above).
    const std::string& path() const { return m_path; }
    // As written, without the '?'; none when the address has no '?'.
    const std::optional<std::string>& query() const { return m_query; }
    // The query's '&'-separated items in order, escapes decoded ('+' stays '+').
    std::vector<std::shared_ptr<NSURLQueryItem>> queryItems() const;

    bool isEqual(const NSObject& other) const override;
    std::string description() const override { return m_absoluteString; }

private:
    struct Parts {
        std::string absoluteString;
        std::string scheme;
        std::string host;
        std::string path;
        std::optional<std::string> query;
    };
    explicit NSURL(Parts parts);
    static std::optional<Parts> parse(std::string_view text);

    std::string m_absoluteString;
    std::string m_scheme;
    std::string m_host;
    std::string m_path;
    std::optional<std::string> m_query;
};
