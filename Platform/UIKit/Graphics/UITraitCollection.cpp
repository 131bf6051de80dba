#include "UIKit/Graphics/UITraitCollection.h"

namespace {

// Each thread has its own, as views may draw on several threads at once.
std::shared_ptr<UITraitCollection>& currentTraits()
{
    thread_local std::shared_ptr<UITraitCollection> traits = make<UITraitCollection>();
    return traits;
}

} // namespace

UITraitCollection::UITraitCollection(UIUserInterfaceStyle style, CGFloat displayScale)
    : m_userInterfaceStyle(style)
    , m_displayScale(std::isfinite(displayScale) && displayScale > 0 ? displayScale : 0)
{
}

std::shared_ptr<UITraitCollection> UITraitCollection::traitCollectionWithUserInterfaceStyle(UIUserInterfaceStyle style)
{
    return make<UITraitCollection>(style);
}

std::shared_ptr<UITraitCollection> UITraitCollection::current()
{
    return currentTraits();
}

void UITraitCollection::setCurrent(std::shared_ptr<UITraitCollection> traits)
{
    currentTraits() = traits ? std::move(traits) : make<UITraitCollection>();
}

void UITraitCollection::performAsCurrentTraitCollection(const std::function<void()>& block)
{
    struct Restore {
        std::shared_ptr<UITraitCollection> previous;
        ~Restore() { setCurrent(previous); }
    } restore { current() };
    // A collection not held by a shared_ptr is made current as a copy.
    auto self = std::dynamic_pointer_cast<UITraitCollection>(weak_from_this().lock());
    setCurrent(self ? self : make<UITraitCollection>(m_userInterfaceStyle, m_displayScale));
    if (block)
        block();
}

bool UITraitCollection::isEqual(const NSObject& other) const
{
    const auto* traits = dynamic_cast<const UITraitCollection*>(&other);
    return traits && traits->m_userInterfaceStyle == m_userInterfaceStyle && traits->m_displayScale == m_displayScale;
}
