#include "UIKit/UIPresentationContainerView.h"

void UIPresentationContainerView::transition(bool animated, double seconds, UIViewAnimationOptions curve, const std::function<void()>& start,
    std::function<void()> end, std::function<void()> completion)
{
    if (!animated) {
        if (completion)
            completion();
        return;
    }
    if (start)
        UIView::performWithoutAnimation(start);
    UIView::animateWithDuration(seconds, 0, curve, std::move(end), [completion = std::move(completion)](bool) {
        if (completion)
            completion();
    });
}
