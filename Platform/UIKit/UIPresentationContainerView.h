#pragma once

#include "UIKit/UIView.h"

#include <functional>
#include <memory>

// Holds a modally presented controller's view above the window's content and
// runs its arrival and departure. Each kind of presentation (a sheet, an
// alert) has its own container; the window keeps every one the size of itself.
class UIPresentationContainerView : public UIView {
public:
    virtual void setContentView(const std::shared_ptr<UIView>& view) = 0;
    virtual void present(bool animated, std::function<void()> completion) = 0;
    virtual void dismiss(bool animated, std::function<void()> completion) = 0;

protected:
    // Without animation, only the completion; with it, from the start state
    // (set at once) to the end state over the duration, then the completion.
    static void transition(bool animated, double seconds, UIViewAnimationOptions curve, const std::function<void()>& start,
        std::function<void()> end, std::function<void()> completion);
};
