#pragma once

#include "UIKit/UIView.h"

class UILayoutGuide;
class UIPanGestureRecognizer;

// Whether the safe area is added to the content inset; kept for callers,
// the inset used for scrolling is the content inset alone.
enum class UIScrollViewContentInsetAdjustmentBehavior { Automatic = 0, ScrollableAxes = 1, Never = 2, Always = 3 };

// A view whose content may be larger than itself; the content offset is the
// origin of its bounds. Auto Layout sizes the content through the content
// layout guide and reaches the scroller's own frame through the frame guide.
class UIScrollView : public UIView {
public:
    explicit UIScrollView(CGRect frame = CGRectZero);
    explicit UIScrollView(NSCoder* coder);

    CGSize contentSize() const { return m_contentSize; }
    void setContentSize(CGSize size);
    CGPoint contentOffset() const { return bounds().origin; }
    void setContentOffset(CGPoint offset);

    // Extra room around the content that the offset may scroll into.
    UIEdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(UIEdgeInsets inset) { m_contentInset = inset; }
    UIScrollViewContentInsetAdjustmentBehavior contentInsetAdjustmentBehavior() const { return m_insetAdjustment; }
    void setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior behavior) { m_insetAdjustment = behavior; }

    CGFloat zoomScale() const { return m_zoomScale; }
    void setZoomScale(CGFloat scale);
    CGFloat minimumZoomScale() const { return m_minimumZoomScale; }
    void setMinimumZoomScale(CGFloat scale) { m_minimumZoomScale = scale; }
    CGFloat maximumZoomScale() const { return m_maximumZoomScale; }
    void setMaximumZoomScale(CGFloat scale) { m_maximumZoomScale = scale; }

    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool bouncesZoom() const { return m_bouncesZoom; }
    void setBouncesZoom(bool bounces) { m_bouncesZoom = bounces; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool bounce) { m_alwaysBounceHorizontal = bounce; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounce) { m_alwaysBounceVertical = bounce; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontalIndicator = shows; }
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVerticalIndicator = shows; }
    bool delaysContentTouches() const { return m_delaysContentTouches; }
    void setDelaysContentTouches(bool delays);
    bool canCancelContentTouches() const { return m_canCancelContentTouches; }
    void setCanCancelContentTouches(bool cancels) { m_canCancelContentTouches = cancels; }

    // Whether a drag that began on the view may take over its touch; by
    // default any view but a control may be cancelled.
    virtual bool touchesShouldCancelInContentView(const std::shared_ptr<UIView>& view);

    // The drag that scrolls the content, made on first use.
    std::shared_ptr<UIPanGestureRecognizer> panGestureRecognizer();
    bool isDragging() const { return m_dragging; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }

    void handlePan(UIPanGestureRecognizer& recognizer);
    void didMoveToSuperview() override;

    std::shared_ptr<UILayoutGuide> contentLayoutGuide();
    std::shared_ptr<UILayoutGuide> frameLayoutGuide();

    void layoutSubviews() override;

private:
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    bool shouldBeginScrolling(UIGestureRecognizer& recognizer);
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;
    CGFloat followFinger(CGFloat wanted, CGFloat minimum, CGFloat maximum) const;
    void springBack();

    CGSize m_contentSize;
    UIEdgeInsets m_contentInset;
    UIScrollViewContentInsetAdjustmentBehavior m_insetAdjustment = UIScrollViewContentInsetAdjustmentBehavior::Automatic;
    CGFloat m_zoomScale = 1;
    CGFloat m_minimumZoomScale = 1;
    CGFloat m_maximumZoomScale = 1;
    bool m_bounces = true;
    bool m_bouncesZoom = true;
    bool m_alwaysBounceHorizontal = false;
    bool m_alwaysBounceVertical = false;
    bool m_showsHorizontalIndicator = true;
    bool m_showsVerticalIndicator = true;
    bool m_delaysContentTouches = true;
    bool m_canCancelContentTouches = true;
    std::shared_ptr<UILayoutGuide> m_contentLayoutGuide;
    std::shared_ptr<UILayoutGuide> m_frameLayoutGuide;
    std::shared_ptr<UIPanGestureRecognizer> m_panGestureRecognizer;
    CGPoint m_dragStartOffset;
    bool m_dragging = false;
    bool m_scrollEnabled = true;
};
