/*
 * Builds and refreshes one alert row. The constructor styles a title label from the action, layout
 * places it, and every tint or state change recolours it through updateLooks. The title colour
 * comes from titleColor and the pressed background from highlightColor, so both follow the
 * enabled, highlighted and style settings.
 */
#include "UIKit/UIAlertActionButton.h"

#include "UIKit/Graphics/UIFont.h"
#include "UIKit/UIAlertAction.h"
#include "UIKit/UILabel.h"

namespace {

constexpr CGFloat kTitleFontSize = 17; // points
constexpr CGFloat kTitleInset = 8; // points on each side of the title

std::shared_ptr<UIColor> highlightColor()
{
    // Built once and shared by all rows; when the colour is resolved, the provider picks a faint
    // white wash in dark mode and a faint black one otherwise.
    static auto color = UIColor::colorWithDynamicProvider([](const UITraitCollection& traits) {
        return traits.userInterfaceStyle() == UIUserInterfaceStyle::dark ? UIColor::colorWithWhite(1, 0.12)
                                                                           : UIColor::colorWithWhite(0, 0.08);
    });
    return color;
}

} // namespace

UIAlertActionButton::UIAlertActionButton(std::shared_ptr<UIAlertAction> action)
    : m_action(std::move(action))
    , m_titleLabel(make<UILabel>())
{
    bool cancel = m_action->style() == UIAlertActionStyle::Cancel;
    m_titleLabel->setText(m_action->title());
    m_titleLabel->setFont(cancel ? UIFont::boldSystemFontOfSize(kTitleFontSize) : UIFont::systemFontOfSize(kTitleFontSize));
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    // Hit testing passes over the label, so a tap lands on the row control itself.
    m_titleLabel->setUserInteractionEnabled(false);
    setEnabled(m_action->isEnabled());
    updateLooks();
}

std::shared_ptr<UIColor> UIAlertActionButton::titleColor() const
{
    // Disabled wins over style: a disabled destructive action shows the tertiary label colour, not
    // red.
    if (!isEnabled())
        return UIColor::tertiaryLabelColor();
    if (m_action->style() == UIAlertActionStyle::Destructive)
        return UIColor::systemRedColor();
    return tintColor();
}

void UIAlertActionButton::layoutSubviews()
{
    UIControl::layoutSubviews();
    if (!m_titleLabel->superview())
        addSubview(m_titleLabel);
    CGRect b = bounds();
    // The width is clamped at zero: a 10-point-wide row gives 10 - 16 = -6, so the label gets 0.
    m_titleLabel->setFrame(CGRectMake(kTitleInset, 0, std::max(0.0, b.size.width - 2 * kTitleInset), b.size.height));
}

void UIAlertActionButton::tintColorDidChange()
{
    UIControl::tintColorDidChange();
    updateLooks();
}

void UIAlertActionButton::stateDidChange()
{
    updateLooks();
}

void UIAlertActionButton::updateLooks()
{
    m_titleLabel->setTextColor(titleColor());
    // A null background leaves the row unfilled whenever it is not pressed.
    setBackgroundColor(isHighlighted() ? highlightColor() : nullptr);
}
