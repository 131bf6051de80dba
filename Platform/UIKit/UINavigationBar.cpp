#include "UIKit/UINavigationBar.h"

#include "Foundation/ObjCRuntime.h"
#include "UIKit/Graphics/UIFont.h"
#include "UIKit/Graphics/UIImage.h"
#include "UIKit/Graphics/UIImageSymbolConfiguration.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIDevice.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBarAppearance.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"

#include <algorithm>

namespace {

const RuntimeRegistration registration([] {
    ObjCRuntime::registerMethod<UINavigationBar>("goBack", [](UINavigationBar& bar, const id&) { bar.goBack(); });
});

constexpr CGFloat kPhoneBarHeight = 44; // points
constexpr CGFloat kPadBarHeight = 50; // points
constexpr CGFloat kPhoneEdgeMargin = 16; // points from the bar's edge to the outermost item's image
constexpr CGFloat kPadEdgeMargin = 20;
constexpr CGFloat kItemWidth = 44; // points: the touch area of one bar button
constexpr CGFloat kTitleFontSize = 17;
constexpr CGFloat kBackChevronSize = 22; // points
constexpr CGFloat kBackButtonPadding = 8; // points after the back title
constexpr CGFloat kBackButtonLead = 8; // points from the bar's leading edge to the chevron

CGFloat edgeMargin()
{
    return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Phone ? kPhoneEdgeMargin : kPadEdgeMargin;
}

// The system bar material: mostly opaque, in the appearance's own tone.
std::shared_ptr<UIColor> materialColor()
{
    static auto color = UIColor::colorWithDynamicProvider([](const UITraitCollection& traits) {
        return traits.userInterfaceStyle() == UIUserInterfaceStyle::dark ? UIColor::colorWithRed(0.11, 0.11, 0.12, 0.92)
                                                                         : UIColor::colorWithRed(0.98, 0.98, 0.98, 0.92);
    });
    return color;
}

} // namespace

UINavigationBar::UINavigationBar(CGRect frame)
    : UIView(frame)
    , m_standardAppearance(make<UINavigationBarAppearance>())
    , m_titleLabel(make<UILabel>())
    , m_backgroundView(make<UIView>())
    , m_shadowView(make<UIView>())
{
    m_titleLabel->setFont(UIFont::systemFontOfSize(kTitleFontSize, UIFontWeightSemibold));
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_backgroundView->setUserInteractionEnabled(false);
    m_shadowView->setUserInteractionEnabled(false);
}

CGFloat UINavigationBar::defaultHeight()
{
    return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Phone ? kPhoneBarHeight : kPadBarHeight;
}

void UINavigationBar::setStandardAppearance(std::shared_ptr<UINavigationBarAppearance> appearance)
{
    m_standardAppearance = std::move(appearance);
    applyAppearance();
}

void UINavigationBar::setScrollEdgeAppearance(std::shared_ptr<UINavigationBarAppearance> appearance)
{
    m_scrollEdgeAppearance = std::move(appearance);
    applyAppearance();
}

std::shared_ptr<UINavigationBarAppearance> UINavigationBar::activeAppearance() const
{
    return m_scrollEdgeAppearance ? m_scrollEdgeAppearance : m_standardAppearance;
}

void UINavigationBar::setTopItem(std::shared_ptr<UINavigationItem> item)
{
    if (m_topItem)
        m_topItem->setChangeHandler(nullptr);
    m_topItem = std::move(item);
    if (m_topItem) {
        std::weak_ptr<UINavigationBar> weakBar = sharedAs<UINavigationBar>();
        m_topItem->setChangeHandler([weakBar] {
            if (auto bar = weakBar.lock())
                bar->rebuildItems();
        });
    }
    rebuildItems();
}

void UINavigationBar::clearButtons()
{
    for (auto& button : m_leftButtons)
        button->removeFromSuperview();
    for (auto& button : m_rightButtons)
        button->removeFromSuperview();
    m_leftButtons.clear();
    m_rightButtons.clear();
    if (m_backButton)
        m_backButton->removeFromSuperview();
    m_backButton.reset();
}

void UINavigationBar::rebuildItems()
{
    if (!m_backgroundView->superview()) {
        addSubview(m_backgroundView);
        addSubview(m_shadowView);
        addSubview(m_titleLabel);
    }
    clearButtons();
    if (m_backItem && !(m_topItem && !m_topItem->leftBarButtonItems().empty()))
        makeBackButton();
    if (m_topItem) {
        for (const auto& item : m_topItem->leftBarButtonItems())
            m_leftButtons.push_back(makeButton(item));
        for (const auto& item : m_topItem->rightBarButtonItems())
            m_rightButtons.push_back(makeButton(item));
    }
    m_titleLabel->setText(m_topItem ? m_topItem->title() : std::string());
    applyAppearance();
    setNeedsLayout();
}

void UINavigationBar::goBack()
{
    if (m_goBack)
        m_goBack();
}

void UINavigationBar::setBackItem(std::shared_ptr<UINavigationItem> item, std::function<void()> goBack)
{
    m_backItem = std::move(item);
    m_goBack = std::move(goBack);
    rebuildItems();
}

// A chevron and the title of the item beneath, "Back" when it has none, in the tint colour.
void UINavigationBar::makeBackButton()
{
    m_backButton = UIButton::buttonWithType(UIButtonType::System);
    auto chevron = UIImageSymbolConfiguration::configurationWithPointSize(kBackChevronSize, UIImageSymbolWeight::semibold);
    m_backButton->setImageForState(UIImage::systemImageNamed("chevron.left", chevron), UIControlStateNormal);
    m_backButton->setTitleForState(m_backItem->title().empty() ? "Back" : m_backItem->title(), UIControlStateNormal);
    m_backButton->titleLabel()->setFont(UIFont::systemFontOfSize(kTitleFontSize));
    m_backButton->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
    m_backButton->addTargetActionForControlEvents(sharedAs<NSObject>(), "goBack", UIControlEventTouchUpInside);
    addSubview(m_backButton);
}

std::shared_ptr<UIButton> UINavigationBar::makeButton(const std::shared_ptr<UIBarButtonItem>& item)
{
    auto button = make<UIButton>();
    button->setImageForState(item->image(), UIControlStateNormal);
    if (!item->title().empty())
        button->setTitleForState(item->title(), UIControlStateNormal);
    button->setTintColor(item->tintColor());
    button->setEnabled(item->isEnabled());
    button->addTargetActionForControlEvents(item, "performAction", UIControlEventTouchUpInside);
    std::weak_ptr<UINavigationBar> weakBar = sharedAs<UINavigationBar>();
    item->setChangeHandler([weakBar] {
        if (auto bar = weakBar.lock())
            bar->rebuildItems();
    });
    addSubview(button);
    return button;
}

void UINavigationBar::applyAppearance()
{
    auto appearance = activeAppearance();
    auto traits = traitCollection();
    CGColor background = appearance->hasBackgroundEffect() ? materialColor()->resolvedColorWithTraitCollection(*traits)->CGColor()
                                                            : CGColor::clear();
    if (auto color = appearance->backgroundColor()) {
        CGColor overlay = color->resolvedColorWithTraitCollection(*traits)->CGColor();
        background = overlay.a >= 1 ? overlay : background;
    }
    m_backgroundView->setBackgroundColor(make<UIColor>(background));
    m_shadowView->setBackgroundColor(appearance->shadowColor());
    m_shadowView->setHidden(!appearance->shadowColor());
    auto foreground = appearance->titleTextAttributes().find(NSForegroundColorAttributeName);
    auto titleColor = foreground != appearance->titleTextAttributes().end() ? std::dynamic_pointer_cast<UIColor>(foreground->second)
                                                                            : nullptr;
    m_titleLabel->setTextColor(titleColor ? titleColor : UIColor::labelColor());
}

void UINavigationBar::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    CGFloat above = frame().origin.y;
    m_backgroundView->setFrame(CGRectMake(0, -above, b.size.width, above + b.size.height));
    CGFloat hairline = 1 / UIScreen::mainScreen()->scale();
    m_shadowView->setFrame(CGRectMake(0, b.size.height, b.size.width, hairline));

    CGFloat margin = edgeMargin();
    CGFloat leftEdge = margin;
    if (m_backButton) {
        CGFloat width = m_backButton->intrinsicContentSize().width + kBackButtonPadding;
        m_backButton->setFrame(CGRectMake(kBackButtonLead, 0, width, b.size.height));
        leftEdge = kBackButtonLead + width;
    }
    for (auto& button : m_leftButtons) {
        CGFloat imageWidth = std::min(button->intrinsicContentSize().width, kItemWidth);
        CGFloat x = leftEdge - (kItemWidth - imageWidth) / 2;
        button->setFrame(CGRectMake(x, 0, kItemWidth, b.size.height));
        leftEdge = x + kItemWidth;
    }
    CGFloat rightEdge = b.size.width - margin;
    for (auto& button : m_rightButtons) {
        CGFloat imageWidth = std::min(button->intrinsicContentSize().width, kItemWidth);
        CGFloat x = rightEdge + (kItemWidth - imageWidth) / 2 - kItemWidth;
        button->setFrame(CGRectMake(x, 0, kItemWidth, b.size.height));
        rightEdge = x;
    }
    CGSize title = m_titleLabel->intrinsicContentSize();
    CGFloat titleWidth = std::min(title.width, std::max(0.0, rightEdge - leftEdge));
    m_titleLabel->setFrame(CGRectMake((b.size.width - titleWidth) / 2, (b.size.height - title.height) / 2, titleWidth, title.height));
}

void UINavigationBar::traitCollectionDidChange(const std::shared_ptr<UITraitCollection>& previous)
{
    UIView::traitCollectionDidChange(previous);
    applyAppearance();
}
