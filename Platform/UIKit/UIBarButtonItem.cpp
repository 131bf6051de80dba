#include "UIKit/UIBarButtonItem.h"

#include "Foundation/ObjCRuntime.h"
#include "UIKit/Graphics/UIColor.h"
#include "UIKit/Graphics/UIImage.h"
#include "UIKit/Graphics/UIImageSymbolConfiguration.h"

#include <iostream>

namespace {

constexpr CGFloat kSystemSymbolPointSize = 20;
constexpr CGFloat kCloseSymbolPointSize = 26; // the close button's circle is larger than a plain symbol

struct SystemItemLook {
    const char* title;
    const char* symbol;
};

// The titles and symbols of the standard items the icon font can show.
std::optional<SystemItemLook> lookOfSystemItem(UIBarButtonSystemItem item)
{
    switch (item) {
    case UIBarButtonSystemItem::Done: return SystemItemLook { "Done", nullptr };
    case UIBarButtonSystemItem::Cancel: return SystemItemLook { "Cancel", nullptr };
    case UIBarButtonSystemItem::Edit: return SystemItemLook { "Edit", nullptr };
    case UIBarButtonSystemItem::Save: return SystemItemLook { "Save", nullptr };
    case UIBarButtonSystemItem::Add: return SystemItemLook { nullptr, "plus" };
    case UIBarButtonSystemItem::Action: return SystemItemLook { nullptr, "square.and.arrow.up" };
    case UIBarButtonSystemItem::Stop: return SystemItemLook { nullptr, "xmark" };
    case UIBarButtonSystemItem::Close: return SystemItemLook { nullptr, "xmark.circle.fill" };
    case UIBarButtonSystemItem::FlexibleSpace:
    case UIBarButtonSystemItem::FixedSpace: return SystemItemLook { nullptr, nullptr };
    default: return std::nullopt;
    }
}


// The bar's button for an item sends this to the item.
const RuntimeRegistration registration([] {
    ObjCRuntime::registerMethod<UIBarButtonItem>("performAction", [](UIBarButtonItem& item, const id&) { item.performAction(); });
});

} // namespace

UIBarButtonItem::UIBarButtonItem(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style, const id& target, SEL action)
    : m_image(std::move(image))
    , m_style(style)
    , m_target(target)
    , m_action(std::move(action))
{
}

UIBarButtonItem::UIBarButtonItem(std::string title, UIBarButtonItemStyle style, const id& target, SEL action)
    : m_title(std::move(title))
    , m_style(style)
    , m_target(target)
    , m_action(std::move(action))
{
}

UIBarButtonItem::UIBarButtonItem(UIBarButtonSystemItem systemItem, const id& target, SEL action)
    : m_target(target)
    , m_action(std::move(action))
    , m_systemItem(systemItem)
{
    auto look = lookOfSystemItem(systemItem);
    if (!look) {
        std::cerr << "UIBarButtonItem: system item " << static_cast<int>(systemItem) << " has no look here; it shows blank\n";
        return;
    }
    if (look->title)
        m_title = look->title;
    if (!look->symbol)
        return;
    bool close = systemItem == UIBarButtonSystemItem::Close;
    auto configuration = UIImageSymbolConfiguration::configurationWithPointSize(close ? kCloseSymbolPointSize : kSystemSymbolPointSize);
    m_image = UIImage::systemImageNamed(look->symbol, configuration);
    if (close)
        m_tintColor = UIColor::systemGrayColor();
}

void UIBarButtonItem::setImage(std::shared_ptr<UIImage> image)
{
    m_image = std::move(image);
    changed();
}

void UIBarButtonItem::setTitle(std::string title)
{
    m_title = std::move(title);
    changed();
}

void UIBarButtonItem::setTintColor(std::shared_ptr<UIColor> color)
{
    m_tintColor = std::move(color);
    changed();
}

void UIBarButtonItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    changed();
}

void UIBarButtonItem::changed()
{
    if (m_changeHandler)
        m_changeHandler();
}

void UIBarButtonItem::performAction()
{
    auto target = m_target.lock();
    if (!m_enabled || !target || m_action.empty())
        return;
    ObjCRuntime::perform(*target, m_action, sharedAs<NSObject>());
}
