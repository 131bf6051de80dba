#include "UIKit/UIScrollView.h"

#include "Foundation/ObjCRuntime.h"
#include "UIKit/GestureConfiguration.h"
#include "UIKit/LayoutEngine.h"
#include "UIKit/UIControl.h"
#include "UIKit/UILayoutGuide.h"
#include "UIKit/UIPanGestureRecognizer.h"
#include "UIKit/UITouch.h"

#include <algorithm>

namespace {

const RuntimeRegistration registration([] {
    ObjCRuntime::registerMethod<UIScrollView>("handleScrollPan:", [](UIScrollView& scrollView, const id& sender) {
        if (auto pan = std::dynamic_pointer_cast<UIPanGestureRecognizer>(sender))
            scrollView.handlePan(*pan);
    });
});

} // namespace

UIScrollView::UIScrollView(CGRect frame)
    : UIView(frame)
{
    setClipsToBounds(true);
}

UIScrollView::UIScrollView(NSCoder*)
    : UIScrollView(CGRectZero)
{
}

void UIScrollView::setContentSize(CGSize size)
{
    m_contentSize = size;
}

void UIScrollView::setContentOffset(CGPoint offset)
{
    CGRect b = bounds();
    b.origin = offset;
    setBounds(b);
}

// Zooming is bounded by the zoom range; the default range of 1 to 1 keeps
// the content at its own size.
void UIScrollView::setZoomScale(CGFloat scale)
{
    m_zoomScale = std::clamp(scale, m_minimumZoomScale, std::max(m_minimumZoomScale, m_maximumZoomScale));
}

bool UIScrollView::touchesShouldCancelInContentView(const std::shared_ptr<UIView>& view)
{
    return !std::dynamic_pointer_cast<UIControl>(view);
}

std::shared_ptr<UILayoutGuide> UIScrollView::contentLayoutGuide()
{
    if (!m_contentLayoutGuide) {
        m_contentLayoutGuide = make<UILayoutGuide>(UILayoutGuide::Kind::ScrollContent);
        addLayoutGuide(m_contentLayoutGuide);
    }
    return m_contentLayoutGuide;
}

std::shared_ptr<UILayoutGuide> UIScrollView::frameLayoutGuide()
{
    if (!m_frameLayoutGuide) {
        m_frameLayoutGuide = make<UILayoutGuide>(UILayoutGuide::Kind::ScrollFrame);
        addLayoutGuide(m_frameLayoutGuide);
    }
    return m_frameLayoutGuide;
}

void UIScrollView::layoutSubviews()
{
    UIView::layoutSubviews();
    if (m_contentLayoutGuide && LayoutEngine::shared().knows(*m_contentLayoutGuide))
        m_contentSize = LayoutEngine::shared().solvedFrame(*m_contentLayoutGuide).size;
}

// The scroller's own drag, attached once the scroller is owned and placed.
void UIScrollView::didMoveToSuperview()
{
    UIView::didMoveToSuperview();
    if (superview())
        panGestureRecognizer();
}

std::shared_ptr<UIPanGestureRecognizer> UIScrollView::panGestureRecognizer()
{
    if (!m_panGestureRecognizer) {
        m_panGestureRecognizer = make<UIPanGestureRecognizer>(sharedAs<NSObject>(), "handleScrollPan:");
        m_panGestureRecognizer->setTouchDelay(m_delaysContentTouches ? GestureConfiguration::scrollViewContentTouchDelaySeconds : 0);
        std::weak_ptr<UIScrollView> weakSelf = sharedAs<UIScrollView>();
        m_panGestureRecognizer->setShouldBegin([weakSelf](UIGestureRecognizer& recognizer) {
            auto self = weakSelf.lock();
            return self && self->shouldBeginScrolling(recognizer);
        });
        addGestureRecognizer(m_panGestureRecognizer);
    }
    return m_panGestureRecognizer;
}

void UIScrollView::setDelaysContentTouches(bool delays)
{
    m_delaysContentTouches = delays;
    if (m_panGestureRecognizer)
        m_panGestureRecognizer->setTouchDelay(delays ? GestureConfiguration::scrollViewContentTouchDelaySeconds : 0);
}

bool UIScrollView::canScrollHorizontally() const
{
    return m_contentInset.left + m_contentSize.width + m_contentInset.right > bounds().size.width || m_alwaysBounceHorizontal;
}

bool UIScrollView::canScrollVertically() const
{
    return m_contentInset.top + m_contentSize.height + m_contentInset.bottom > bounds().size.height || m_alwaysBounceVertical;
}

// A drag scrolls when there is somewhere to scroll and the view under the
// finger may lose its touch to it.
bool UIScrollView::shouldBeginScrolling(UIGestureRecognizer& recognizer)
{
    if (!m_scrollEnabled || (!canScrollHorizontally() && !canScrollVertically()))
        return false;
    auto touch = recognizer.touch();
    auto touched = touch ? touch->view() : nullptr;
    if (!touched || touched.get() == this)
        return true;
    return m_canCancelContentTouches && touchesShouldCancelInContentView(touched);
}

CGPoint UIScrollView::minimumContentOffset() const
{
    return { -m_contentInset.left, -m_contentInset.top };
}

CGPoint UIScrollView::maximumContentOffset() const
{
    CGPoint minimum = minimumContentOffset();
    return { std::max(minimum.x, m_contentSize.width + m_contentInset.right - bounds().size.width),
        std::max(minimum.y, m_contentSize.height + m_contentInset.bottom - bounds().size.height) };
}

// Inside the content the offset follows the finger; past an edge a
// bouncing scroller follows it only part of the way, and a stiff one stops.
CGFloat UIScrollView::followFinger(CGFloat wanted, CGFloat minimum, CGFloat maximum) const
{
    if (wanted < minimum)
        return m_bounces ? minimum + (wanted - minimum) * GestureConfiguration::scrollViewRubberBandFactor : minimum;
    if (wanted > maximum)
        return m_bounces ? maximum + (wanted - maximum) * GestureConfiguration::scrollViewRubberBandFactor : maximum;
    return wanted;
}

void UIScrollView::handlePan(UIPanGestureRecognizer& recognizer)
{
    switch (recognizer.state()) {
    case UIGestureRecognizerState::Began:
        m_dragging = true;
        m_dragStartOffset = contentOffset();
        [[fallthrough]];
    case UIGestureRecognizerState::Changed: {
        CGPoint translation = recognizer.translationInView(this);
        CGPoint minimum = minimumContentOffset();
        CGPoint maximum = maximumContentOffset();
        CGPoint offset = m_dragStartOffset;
        if (canScrollHorizontally())
            offset.x = followFinger(m_dragStartOffset.x - translation.x, minimum.x, maximum.x);
        if (canScrollVertically())
            offset.y = followFinger(m_dragStartOffset.y - translation.y, minimum.y, maximum.y);
        setContentOffset(offset);
        break;
    }
    default:
        m_dragging = false;
        springBack();
        break;
    }
}

void UIScrollView::springBack()
{
    CGPoint minimum = minimumContentOffset();
    CGPoint maximum = maximumContentOffset();
    CGPoint offset = contentOffset();
    CGPoint settled { std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y) };
    if (settled == offset)
        return;
    UIView::animateWithDuration(GestureConfiguration::scrollViewBounceBackSeconds, 0, UIViewAnimationOptionCurveEaseOut,
        [this, settled] { setContentOffset(settled); }, nullptr);
}
