#include "QuartzCore/CABackdropLayer.h"
#include "UIKit/UIViewPropertyAnimator.h"
#include "UIKit/UIVisualEffectView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

std::shared_ptr<UIBlurEffect> thinBlur()
{
    return UIBlurEffect::effectWithStyle(UIBlurEffectStyle::SystemUltraThinMaterialLight);
}

CGFloat shownBlurRadius(const UIVisualEffectView& view)
{
    return std::static_pointer_cast<CABackdropLayer>(view.layer())->blurRadius();
}

struct BlurringAnimator : testing::Test {
    std::shared_ptr<UIVisualEffectView> view = make<UIVisualEffectView>(nullptr);
    std::shared_ptr<UIBlurEffect> blur = thinBlur();
    int blockRuns = 0;
    std::shared_ptr<UIViewPropertyAnimator> animator = make<UIViewPropertyAnimator>(1.0, UIViewAnimationCurve::Linear, [this] {
        ++blockRuns;
        view->setEffect(blur);
    });
};

TEST(UIViewPropertyAnimator, KeepsThePlatformsRawValues)
{
    EXPECT_EQ(static_cast<int>(UIViewAnimationCurve::EaseInOut), 0);
    EXPECT_EQ(static_cast<int>(UIViewAnimationCurve::Linear), 3);
    EXPECT_EQ(static_cast<int>(UIViewAnimatingState::Inactive), 0);
    EXPECT_EQ(static_cast<int>(UIViewAnimatingState::Active), 1);
    EXPECT_EQ(static_cast<int>(UIViewAnimatingState::Stopped), 2);
}

TEST(UIViewPropertyAnimator, WithoutBlocksAFractionIsKeptButNothingStarts)
{
    auto animator = make<UIViewPropertyAnimator>(2.5, UIViewAnimationCurve::EaseIn);
    EXPECT_EQ(animator->duration(), 2.5);
    EXPECT_EQ(animator->curve(), UIViewAnimationCurve::EaseIn);
    EXPECT_EQ(animator->state(), UIViewAnimatingState::Inactive);
    EXPECT_EQ(animator->fractionComplete(), 0);
    animator->setFractionComplete(0.4);
    EXPECT_EQ(animator->fractionComplete(), 0.4);
    EXPECT_EQ(animator->state(), UIViewAnimatingState::Inactive);
    animator->stopAnimation(false);
    EXPECT_EQ(animator->state(), UIViewAnimatingState::Inactive);
}

TEST_F(BlurringAnimator, BlocksWaitForTheFirstFractionThenRunOnce)
{
    EXPECT_EQ(blockRuns, 0);
    EXPECT_FALSE(view->effect());
    animator->setFractionComplete(0.3);
    animator->setFractionComplete(0.6);
    animator->setFractionComplete(0.6);
    EXPECT_EQ(blockRuns, 1);
    EXPECT_EQ(animator->state(), UIViewAnimatingState::Active);
}

TEST_F(BlurringAnimator, AnEffectComingInShowsAtTheFractionClamped)
{
    struct Case {
        double set;
        double shown;
    };
    for (Case c : { Case { 0.3, 0.3 }, Case { 0.01, 0.01 }, Case { 1.7, 1 }, Case { -0.5, 0 }, Case { 0.75, 0.75 } }) {
        animator->setFractionComplete(c.set);
        EXPECT_EQ(animator->fractionComplete(), c.shown) << c.set;
        EXPECT_EQ(view->effect(), blur);
        EXPECT_DOUBLE_EQ(view->effectFraction(), c.shown) << c.set;
        EXPECT_DOUBLE_EQ(shownBlurRadius(*view), blur->blurRadius() * c.shown) << c.set;
    }
    animator->setFractionComplete(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(animator->fractionComplete(), 0.75);
    EXPECT_DOUBLE_EQ(view->effectFraction(), 0.75);
}

TEST_F(BlurringAnimator, StoppingWithoutFinishingLeavesTheViewAndLetsGoOfIt)
{
    animator->setFractionComplete(0.2);
    animator->stopAnimation(true);
    EXPECT_EQ(animator->state(), UIViewAnimatingState::Inactive);
    EXPECT_EQ(view->effect(), blur);
    EXPECT_DOUBLE_EQ(view->effectFraction(), 0.2);

    animator->setFractionComplete(0.9);
    EXPECT_EQ(animator->state(), UIViewAnimatingState::Inactive);
    EXPECT_DOUBLE_EQ(view->effectFraction(), 0.2);
    EXPECT_EQ(blockRuns, 1);
}

TEST_F(BlurringAnimator, StoppingBeforeAnyFractionDropsTheBlocks)
{
    animator->stopAnimation(true);
    animator->setFractionComplete(0.5);
    EXPECT_EQ(blockRuns, 0);
    EXPECT_FALSE(view->effect());
    EXPECT_EQ(animator->state(), UIViewAnimatingState::Inactive);
}

TEST_F(BlurringAnimator, AStoppedAnimatorHoldsStillUntilStoppedWithoutFinishing)
{
    animator->setFractionComplete(0.4);
    animator->stopAnimation(false);
    EXPECT_EQ(animator->state(), UIViewAnimatingState::Stopped);
    animator->setFractionComplete(0.9);
    animator->addAnimations([this] { ++blockRuns; });
    EXPECT_EQ(animator->fractionComplete(), 0.4);
    EXPECT_DOUBLE_EQ(view->effectFraction(), 0.4);
    EXPECT_EQ(blockRuns, 1);

    animator->stopAnimation(true);
    EXPECT_EQ(animator->state(), UIViewAnimatingState::Inactive);
}

TEST_F(BlurringAnimator, ABlockAddedWhileActiveRunsAtOnceAtTheCurrentFraction)
{
    auto second = make<UIVisualEffectView>(nullptr);
    animator->setFractionComplete(0.25);
    animator->addAnimations([&] { second->setEffect(blur); });
    EXPECT_EQ(second->effect(), blur);
    EXPECT_DOUBLE_EQ(second->effectFraction(), 0.25);
    animator->setFractionComplete(0.5);
    EXPECT_DOUBLE_EQ(second->effectFraction(), 0.5);
    EXPECT_DOUBLE_EQ(view->effectFraction(), 0.5);
}

TEST_F(BlurringAnimator, ChangesOutsideTheBlocksAreNotCaptured)
{
    auto bystander = make<UIVisualEffectView>(nullptr);
    animator->setFractionComplete(0.1);
    bystander->setEffect(blur);
    animator->setFractionComplete(0.6);
    EXPECT_DOUBLE_EQ(bystander->effectFraction(), 1);
    EXPECT_DOUBLE_EQ(view->effectFraction(), 0.6);
}

TEST_F(BlurringAnimator, AViewThatAlreadyHadAnEffectShowsTheNewOneInFull)
{
    view->setEffect(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Dark));
    view->setEffectFraction(0.5);
    animator->setFractionComplete(0.1);
    EXPECT_EQ(view->effect(), blur);
    EXPECT_DOUBLE_EQ(view->effectFraction(), 1);
}

TEST_F(BlurringAnimator, OutlivingOrDyingBeforeTheViewLeavesItAsItIs)
{
    animator->setFractionComplete(0.35);
    animator.reset();
    EXPECT_EQ(view->effect(), blur);
    EXPECT_DOUBLE_EQ(view->effectFraction(), 0.35);

    auto lasting = make<UIViewPropertyAnimator>(1.0, UIViewAnimationCurve::Linear, [this] { view->setEffect(blur); });
    view->setEffect(nullptr);
    lasting->setFractionComplete(0.5);
    std::weak_ptr<UIVisualEffectView> gone = view;
    view.reset();
    EXPECT_TRUE(gone.expired());
    lasting->setFractionComplete(0.7);
    EXPECT_EQ(lasting->fractionComplete(), 0.7);
}

} // namespace
