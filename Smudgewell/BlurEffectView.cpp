#include "Smudgewell/BlurEffectView.h"

#include "Foundation/ObjCRuntime.h"
#include "UIKit/UIViewPropertyAnimator.h"

namespace {

constexpr double kAnimatorDuration = 1.0;
// How much of the full blur shows.
constexpr double kBlurFraction = 0.01;

const RuntimeRegistration registration([] {
    ObjCRuntime::registerClass("BlurEffectView", [](NSCoder* coder) { return BlurEffectView::initWithCoder(coder); });
});

std::shared_ptr<UIViewPropertyAnimator> makeAnimator()
{
    return make<UIViewPropertyAnimator>(kAnimatorDuration, UIViewAnimationCurve::Linear);
}

} // namespace

std::shared_ptr<BlurEffectView> BlurEffectView::initWithEffect(std::shared_ptr<UIBlurEffect> effect)
{
    return make<BlurEffectView>(Token {}, std::move(effect));
}

std::shared_ptr<BlurEffectView> BlurEffectView::initWithCoder(NSCoder* coder)
{
    return make<BlurEffectView>(Token {}, coder);
}

BlurEffectView::BlurEffectView(Token, std::shared_ptr<UIBlurEffect> effect)
    : UIVisualEffectView(std::move(effect))
    , animator(makeAnimator())
{
}

BlurEffectView::BlurEffectView(Token, NSCoder* coder)
    : UIVisualEffectView(coder)
    , animator(makeAnimator())
{
}

// The views keep what they show; the animator lets go of them.
BlurEffectView::~BlurEffectView()
{
    animator->stopAnimation(true);
}

// Fits the view to its new superview and sets the blur up anew there; a
// removal leaves everything as it is.
void BlurEffectView::didMoveToSuperview()
{
    auto container = superview();
    if (!container)
        return;
    setBackgroundColor(UIColor::clearColor());
    setFrame(container->bounds());
    setupBlur();
}

// Any effect the view had gives way to the faint blur, paused at its fraction
// from none, so entering another superview never builds it up.
void BlurEffectView::setupBlur()
{
    animator->stopAnimation(true);
    setEffect(nullptr);
    std::weak_ptr<BlurEffectView> weakSelf = sharedAs<BlurEffectView>();
    animator->addAnimations([weakSelf] {
        if (auto view = weakSelf.lock())
            view->setEffect(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::SystemUltraThinMaterialLight));
    });
    animator->setFractionComplete(kBlurFraction);
}
