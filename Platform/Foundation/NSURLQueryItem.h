#pragma once

#include "Foundation/NSObject.h"

#include <optional>
#include <string>

// One name=value pair of a URL's query, percent-escapes decoded. An item
// written without '=' has no value.
class NSURLQueryItem : public NSObject {
public:
    NSURLQueryItem(std::string name, std::optional<std::string> value)
        : m_name(std::move(name))
        , m_value(std::move(value))
    {
    }

    const std::string& name() const { return m_name; }
    const std::optional<std::string>& value() const { return m_value; }

private:
    std::string m_name;
    std::optional<std::string> m_value;
};
