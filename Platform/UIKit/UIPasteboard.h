#pragma once

#include "Foundation/NSObject.h"

#include <memory>
#include <optional>
#include <string>

// The general pasteboard is the desktop's clipboard, reached through the
// main screen's backend; without a backend it keeps the text in memory.
// Main thread only, as the clipboard of the window system is.
class UIPasteboard : public NSObject {
public:
    static std::shared_ptr<UIPasteboard> generalPasteboard();

    void setString(const std::string& text);
    // None when the pasteboard holds no text.
    std::optional<std::string> string() const;

private:
    std::optional<std::string> m_text;
};
