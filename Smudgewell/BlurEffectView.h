#pragma once

#include "UIKit/UIVisualEffectView.h"

#include <memory>

class UIViewPropertyAnimator;

// A visual-effect view that shows a very faint blur: the ultra-thin light
// material held by a paused animator at 1% of its full strength. The blur is
// set up afresh, and the view fitted to its superview, each time it enters one.
class BlurEffectView : public UIVisualEffectView {
    struct Token { };

public:
    static std::shared_ptr<BlurEffectView> initWithEffect(std::shared_ptr<UIBlurEffect> effect);
    static std::shared_ptr<BlurEffectView> initWithCoder(NSCoder* coder);

    BlurEffectView(Token, std::shared_ptr<UIBlurEffect> effect);
    BlurEffectView(Token, NSCoder* coder);
    ~BlurEffectView() override;

    std::shared_ptr<UIViewPropertyAnimator> animator;

    void didMoveToSuperview() override;
    virtual void setupBlur();
};
