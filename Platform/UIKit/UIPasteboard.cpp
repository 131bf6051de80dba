#include "UIKit/UIPasteboard.h"

#include "Backend/Backend.h"
#include "UIKit/UIScreen.h"

std::shared_ptr<UIPasteboard> UIPasteboard::generalPasteboard()
{
    static const auto pasteboard = make<UIPasteboard>();
    return pasteboard;
}

void UIPasteboard::setString(const std::string& text)
{
    if (const auto& backend = UIScreen::mainScreen()->backend())
        backend->setClipboardText(text);
    else
        m_text = text;
}

std::optional<std::string> UIPasteboard::string() const
{
    if (const auto& backend = UIScreen::mainScreen()->backend())
        return backend->clipboardText();
    return m_text;
}
