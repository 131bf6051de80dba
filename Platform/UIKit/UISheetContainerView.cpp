#include "UIKit/UISheetContainerView.h"

#include "UIKit/UIDevice.h"

#include <algorithm>

namespace {

constexpr double kTransitionDuration = 0.35; // seconds
constexpr CGFloat kDimmingAlpha = 0.4;
constexpr CGFloat kSheetCornerRadius = 10; // points
constexpr CGFloat kPhoneSheetTopGap = 10; // points below the safe-area top
constexpr CGFloat kPadSheetMaximumWidth = 704; // points
constexpr CGFloat kPadSheetMargin = 20; // points around a tablet's sheet

} // namespace

UISheetContainerView::UISheetContainerView(UIModalPresentationStyle style)
    : m_style(style)
    , m_dimmingView(make<UIView>())
    , m_sheetView(make<UIView>())
{
    m_dimmingView->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(kDimmingAlpha));
    m_sheetView->setClipsToBounds(true);
    if (!coversWindow())
        m_sheetView->layer()->setCornerRadius(kSheetCornerRadius);
}

bool UISheetContainerView::coversWindow() const
{
    return m_style == UIModalPresentationStyle::FullScreen || m_style == UIModalPresentationStyle::OverFullScreen;
}

void UISheetContainerView::setContentView(const std::shared_ptr<UIView>& view)
{
    if (!m_dimmingView->superview()) {
        addSubview(m_dimmingView);
        addSubview(m_sheetView);
    }
    m_contentView = view;
    m_sheetView->addSubview(view);
    setNeedsLayout();
    layoutIfNeeded();
}

CGRect UISheetContainerView::sheetFrame() const
{
    CGRect area = bounds();
    if (coversWindow())
        return area;
    UIEdgeInsets safe = safeAreaInsets();
    if (UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Phone) {
        CGFloat top = safe.top + kPhoneSheetTopGap;
        return CGRectMake(0, top, area.size.width, area.size.height - top);
    }
    CGFloat width = std::min(area.size.width - 2 * kPadSheetMargin, kPadSheetMaximumWidth);
    CGFloat top = safe.top + kPadSheetMargin;
    CGFloat height = area.size.height - top - safe.bottom - kPadSheetMargin;
    return CGRectMake((area.size.width - width) / 2, top, width, height);
}

void UISheetContainerView::layoutSubviews()
{
    UIView::layoutSubviews();
    m_dimmingView->setFrame(bounds());
    m_dimmingView->setHidden(coversWindow());
    CGRect sheet = sheetFrame();
    m_sheetView->setBounds(CGRectMake(0, 0, sheet.size.width, sheet.size.height));
    m_sheetView->setCenter({ CGRectGetMidX(sheet), CGRectGetMidY(sheet) });
    if (m_contentView)
        m_contentView->setFrame(m_sheetView->bounds());
}

CGAffineTransform UISheetContainerView::offscreenTransform() const
{
    return CGAffineTransformMakeTranslation(0, bounds().size.height - sheetFrame().origin.y);
}

void UISheetContainerView::present(bool animated, std::function<void()> completion)
{
    transition(
        animated, kTransitionDuration, UIViewAnimationOptionCurveEaseOut,
        [this] {
            m_dimmingView->setAlpha(0);
            m_sheetView->setTransform(offscreenTransform());
        },
        [this] {
            m_dimmingView->setAlpha(1);
            m_sheetView->setTransform(CGAffineTransformIdentity);
        },
        std::move(completion));
}

void UISheetContainerView::dismiss(bool animated, std::function<void()> completion)
{
    transition(
        animated, kTransitionDuration, UIViewAnimationOptionCurveEaseIn, nullptr,
        [this] {
            m_dimmingView->setAlpha(0);
            m_sheetView->setTransform(offscreenTransform());
        },
        std::move(completion));
}
