/*
 * Presents an alert view over a dimmed window. setContentView installs a full-size dimming view
 * once and puts the alert above it, and layoutSubviews centres the alert at its preferred size.
 * present and dismiss animate both views' alpha through the inherited transition: present starts
 * invisible at 1.15 times the size and ends opaque at full size, while dismiss fades out from the
 * current state. setContentView must come before present or dismiss, whose animation blocks use
 * the content view.
 */
#include "UIKit/UIAlertContainerView.h"

#include "UIKit/UIAlertController.h"

#include <algorithm>

namespace {

constexpr double kPresentDuration = 0.3; // seconds
constexpr double kDismissDuration = 0.2; // seconds
constexpr CGFloat kArrivalScale = 1.15; // the box settles from this size
constexpr CGFloat kScreenMargin = 16; // points kept free above and below the box

std::shared_ptr<UIColor> dimmingColor()
{
    static auto color = UIColor::colorWithDynamicProvider([](const UITraitCollection& traits) {
        return UIColor::colorWithWhite(0, traits.userInterfaceStyle() == UIUserInterfaceStyle::dark ? 0.48 : 0.2);
    });
    return color;
}

} // namespace

UIAlertContainerView::UIAlertContainerView()
    : m_dimmingView(make<UIView>())
{
    m_dimmingView->setBackgroundColor(dimmingColor());
}

void UIAlertContainerView::setContentView(const std::shared_ptr<UIView>& view)
{
    // The dimming view is added before any content, so it stays beneath each alert set later.
    if (!m_dimmingView->superview())
        addSubview(m_dimmingView);
    if (m_contentView)
        m_contentView->removeFromSuperview();
    m_contentView = view;
    addSubview(view);
    setNeedsLayout();
    // Laying out at once gives the content its size and centre before present captures the
    // starting state.
    layoutIfNeeded();
}

// The alert's own size, kept inside the safe area.
CGSize UIAlertContainerView::contentSize() const
{
    auto alert = std::dynamic_pointer_cast<UIAlertController>(m_contentView->viewController());
    CGSize size = alert ? alert->preferredContentSize() : m_contentView->bounds().size;
    UIEdgeInsets safe = safeAreaInsets();
    // Example: a 600-point-high window with a 20-point top inset leaves 600 - 20 - 0 - 32 = 548,
    // so a 700-point alert is cut to 548; a negative result becomes 0.
    CGFloat available = bounds().size.height - safe.top - safe.bottom - 2 * kScreenMargin;
    size.height = std::min(size.height, std::max(0.0, available));
    return size;
}

void UIAlertContainerView::layoutSubviews()
{
    UIView::layoutSubviews();
    m_dimmingView->setFrame(bounds());
    if (!m_contentView)
        return;
    CGSize size = contentSize();
    // Bounds and centre are set instead of the frame, so the scale transform used while presenting
    // does not disturb the size or the position.
    m_contentView->setBounds(CGRectMake(0, 0, size.width, size.height));
    m_contentView->setCenter({ CGRectGetMidX(bounds()), CGRectGetMidY(bounds()) });
}

void UIAlertContainerView::present(bool animated, std::function<void()> completion)
{
    transition(
        animated, kPresentDuration, UIViewAnimationOptionCurveEaseOut,
        [this] {
            m_dimmingView->setAlpha(0);
            m_contentView->setAlpha(0);
            m_contentView->setTransform(CGAffineTransformMakeScale(kArrivalScale, kArrivalScale));
        },
        [this] {
            m_dimmingView->setAlpha(1);
            m_contentView->setAlpha(1);
            m_contentView->setTransform(CGAffineTransformIdentity);
        },
        std::move(completion));
}

void UIAlertContainerView::dismiss(bool animated, std::function<void()> completion)
{
    transition(
        animated, kDismissDuration, UIViewAnimationOptionCurveEaseIn, nullptr,
        [this] {
            m_dimmingView->setAlpha(0);
            m_contentView->setAlpha(0);
        },
        std::move(completion));
}
