#include "CoreGraphics/CGContext.h"
#include "Foundation/ObjCRuntime.h"
#include "QuartzCore/CABackdropLayer.h"
#include "QuartzCore/CARenderer.h"
#include "QuartzCore/CAShapeLayer.h"
#include "Smudgewell/BlurEffectView.h"
#include "Smudgewell/BorderedView.h"
#include "Smudgewell/SemicircleBorderView.h"
#include "UIKit/Graphics/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIViewPropertyAnimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

void expectRectNear(CGRect actual, CGRect expected)
{
    constexpr CGFloat tolerance = 1e-9;
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

int channelDistance(CGImage::Pixel a, CGImage::Pixel b)
{
    return std::max({ std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a) });
}

TEST(InterfaceKitViews, InterfaceFilesCreateEachByClassName)
{
    auto blur = std::dynamic_pointer_cast<BlurEffectView>(ObjCRuntime::instantiate("BlurEffectView"));
    ASSERT_TRUE(blur);
    EXPECT_FALSE(blur->effect());
    EXPECT_EQ(blur->animator->state(), UIViewAnimatingState::Inactive);

    auto bordered = std::dynamic_pointer_cast<BorderedView>(ObjCRuntime::instantiate("BorderedView"));
    ASSERT_TRUE(bordered);
    EXPECT_EQ(bordered->bottomBorder->superlayer(), bordered->layer());
    EXPECT_EQ(bordered->bottomBorder->backgroundColor(), (CGColor { 28.0 / 255, 28.0 / 255, 31.0 / 255, 1 }));

    auto ring = std::dynamic_pointer_cast<SemicircleBorderView>(ObjCRuntime::instantiate("SemicircleBorderView"));
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->anglePercentage, 100);
}

// MARK: The faint blur

struct FaintBlur : testing::Test {
    std::shared_ptr<UIView> container = make<UIView>(CGRectMake(0, 0, 300, 200));
    std::shared_ptr<UIBlurEffect> given = UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Dark);
    std::shared_ptr<BlurEffectView> view = BlurEffectView::initWithEffect(given);

    void expectFaintThinBlur() const
    {
        ASSERT_TRUE(view->effect());
        EXPECT_EQ(view->effect()->style(), UIBlurEffectStyle::SystemUltraThinMaterialLight);
        EXPECT_DOUBLE_EQ(view->effectFraction(), 0.01);
        EXPECT_DOUBLE_EQ(std::static_pointer_cast<CABackdropLayer>(view->layer())->blurRadius(), view->effect()->blurRadius() * 0.01);
        EXPECT_EQ(view->animator->state(), UIViewAnimatingState::Active);
        EXPECT_EQ(view->animator->fractionComplete(), 0.01);
    }
};

TEST_F(FaintBlur, KeepsTheGivenEffectUntilItEntersASuperview)
{
    EXPECT_EQ(view->effect(), given);
    EXPECT_DOUBLE_EQ(view->effectFraction(), 1);
    EXPECT_EQ(view->animator->duration(), 1.0);
    EXPECT_EQ(view->animator->curve(), UIViewAnimationCurve::Linear);
    EXPECT_EQ(view->animator->state(), UIViewAnimatingState::Inactive);

    view->setFrame(CGRectMake(10, 10, 50, 50));
    container->addSubview(view);
    expectFaintThinBlur();
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 300, 200));
    ASSERT_TRUE(view->backgroundColor());
    EXPECT_EQ(view->backgroundColor()->CGColor(), CGColor::clear());
}

TEST_F(FaintBlur, KeepsTheFrameItTookWhenTheSuperviewLaterResizes)
{
    container->addSubview(view);
    container->setFrame(CGRectMake(0, 0, 500, 400));
    container->layoutIfNeeded();
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 300, 200));
}

TEST_F(FaintBlur, EnteringAnotherSuperviewRefitsItAndNeverBuildsUp)
{
    container->addSubview(view);
    auto other = make<UIView>(CGRectMake(40, 40, 120, 80));
    other->addSubview(view);
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 120, 80));
    expectFaintThinBlur();
    container->addSubview(view);
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 300, 200));
    expectFaintThinBlur();
}

TEST_F(FaintBlur, RemovalLeavesItAsItWas)
{
    container->addSubview(view);
    view->removeFromSuperview();
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 300, 200));
    expectFaintThinBlur();
}

TEST_F(FaintBlur, TeardownStopsTheAnimator)
{
    container->addSubview(view);
    auto animator = view->animator;
    view->removeFromSuperview();
    view.reset();
    EXPECT_EQ(animator->state(), UIViewAnimatingState::Inactive);
}

TEST_F(FaintBlur, BarelyChangesThePictureBeneath)
{
    auto bitmap = CGContext::bitmap(300, 200, 1, true);
    bitmap->setFillColor({ 0.9, 0.2, 0.1, 1 });
    bitmap->fillRect(CGRectMake(0, 0, 150, 200));
    bitmap->setFillColor({ 0.1, 0.3, 0.8, 1 });
    bitmap->fillRect(CGRectMake(150, 0, 150, 200));
    auto picture = make<UIImageView>(make<UIImage>(bitmap->makeImage()));
    picture->setFrame(container->bounds());
    container->addSubview(picture);
    auto before = CARenderer::renderToImage(*container->layer(), { 300, 200 }, 1);
    container->addSubview(view);
    container->layoutIfNeeded();
    auto after = CARenderer::renderToImage(*container->layer(), { 300, 200 }, 1);
    for (int x : { 20, 140, 160, 280 })
        EXPECT_LE(channelDistance(before->pixelAt(x, 100), after->pixelAt(x, 100)), 3) << x;
}

// MARK: The hairline

TEST(BorderedView, TheHairlineFollowsTheBottomEdgeAtEachLayout)
{
    auto view = BorderedView::initWithFrame(CGRectMake(20, 30, 100, 40));
    EXPECT_EQ(view->layer()->sublayers().size(), 1u);
    EXPECT_EQ(view->bottomBorder->backgroundColor(), (CGColor { 28.0 / 255, 28.0 / 255, 31.0 / 255, 1 }));
    view->layoutIfNeeded();
    EXPECT_EQ(view->bottomBorder->frame(), CGRectMake(0, 39.5, 100, 0.5));

    view->setFrame(CGRectMake(20, 30, 200, 60));
    EXPECT_EQ(view->bottomBorder->frame(), CGRectMake(0, 39.5, 100, 0.5));
    view->layoutIfNeeded();
    EXPECT_EQ(view->bottomBorder->frame(), CGRectMake(0, 59.5, 200, 0.5));
}

TEST(BorderedView, DrawsADarkLineOnlyAlongItsLastHalfPoint)
{
    auto view = BorderedView::initWithFrame(CGRectMake(0, 0, 100, 40));
    view->setBackgroundColor(UIColor::whiteColor());
    view->layoutIfNeeded();
    auto picture = CARenderer::renderToImage(*view->layer(), { 100, 40 }, 2);
    for (int x : { 0, 100, 199 }) {
        EXPECT_EQ(picture->pixelAt(x, 79), (CGImage::Pixel { 28, 28, 31, 255 })) << x;
        EXPECT_EQ(picture->pixelAt(x, 78), (CGImage::Pixel { 255, 255, 255, 255 })) << x;
    }
}

// MARK: The ring

struct Ring : testing::Test {
    std::shared_ptr<SemicircleBorderView> view = SemicircleBorderView::initWithFrame(CGRectMake(0, 0, 100, 100));

    std::shared_ptr<CAShapeLayer> ringLayer() const
    {
        auto& sublayers = view->layer()->sublayers();
        return sublayers.empty() ? nullptr : std::dynamic_pointer_cast<CAShapeLayer>(sublayers.back());
    }
    CGRect ringBounds() const { return ringLayer()->path()->pathBoundingBox(); }
};

TEST_F(Ring, AFullTurnIsACircleInsideTheWidthStrokedInTheTint)
{
    view->setTintColor(UIColor::colorWithRed(0.2, 0.4, 0.6, 1));
    view->layoutIfNeeded();
    ASSERT_EQ(view->layer()->sublayers().size(), 1u);
    ASSERT_TRUE(ringLayer());
    ASSERT_TRUE(ringLayer()->path());
    expectRectNear(ringBounds(), CGRectMake(1.2, 1.2, 97.6, 97.6));
    EXPECT_EQ(ringLayer()->lineWidth(), 3);
    EXPECT_EQ(ringLayer()->fillColor(), CGColor::clear());
    EXPECT_EQ(ringLayer()->strokeColor(), (CGColor { 0.2, 0.4, 0.6, 0.9 }));
}

TEST_F(Ring, RunsClockwiseFromTwelveOverItsShare)
{
    struct Case {
        double percentage;
        CGRect bounds;
    };
    const CGFloat top = 1.2, bottom = 98.8, left = 1.2, right = 98.8;
    for (Case c : {
             Case { 25, CGRectMake(50, top, right - 50, 50 - top) },
             Case { 50, CGRectMake(50, top, right - 50, bottom - top) },
             Case { 75, CGRectMake(left, top, right - left, bottom - top) },
         }) {
        view->anglePercentage = c.percentage;
        view->setNeedsLayout();
        view->layoutIfNeeded();
        ASSERT_TRUE(ringLayer() && ringLayer()->path());
        auto& start = ringLayer()->path()->elements().front();
        EXPECT_NEAR(start.points[0].x, 50, 1e-9) << c.percentage;
        EXPECT_NEAR(start.points[0].y, top, 1e-9) << c.percentage;
        SCOPED_TRACE(c.percentage);
        expectRectNear(ringBounds(), c.bounds);
    }
}

TEST_F(Ring, WiderThanTallReachesPastTheTopAndBottomUnclipped)
{
    view->setFrame(CGRectMake(0, 0, 200, 100));
    view->layoutIfNeeded();
    expectRectNear(ringBounds(), CGRectMake(1.2, -48.8, 197.6, 197.6));
    EXPECT_FALSE(view->clipsToBounds());
}

TEST_F(Ring, ANewTintShowsAtTheNextLayoutPass)
{
    view->setTintColor(UIColor::colorWithRed(0, 0, 1, 1));
    view->layoutIfNeeded();
    view->setTintColor(UIColor::colorWithRed(1, 0, 0, 1));
    EXPECT_EQ(ringLayer()->strokeColor(), (CGColor { 0, 0, 1, 0.9 }));
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(ringLayer()->strokeColor(), (CGColor { 1, 0, 0, 0.9 }));
}

TEST_F(Ring, EachPassReplacesItsLayersButKeepsSubviews)
{
    auto stray = CALayer::layer();
    view->layer()->addSublayer(stray);
    auto subview = make<UIView>(CGRectMake(10, 10, 20, 20));
    view->addSubview(subview);
    view->layoutIfNeeded();
    auto first = ringLayer();
    view->setNeedsLayout();
    view->layoutIfNeeded();
    auto& sublayers = view->layer()->sublayers();
    ASSERT_EQ(sublayers.size(), 2u);
    EXPECT_EQ(sublayers.front(), subview->layer());
    EXPECT_NE(ringLayer(), first);
    EXPECT_FALSE(stray->superlayer());
    EXPECT_FALSE(first->superlayer());
}

TEST_F(Ring, ThreeQuartersOnWhiteLeavesTheTopLeftQuarterOpen)
{
    auto backdrop = make<UIView>(CGRectMake(0, 0, 100, 100));
    backdrop->setBackgroundColor(UIColor::whiteColor());
    backdrop->addSubview(view);
    view->setTintColor(UIColor::colorWithRed(0, 0, 0, 1));
    view->anglePercentage = 75;
    backdrop->layoutIfNeeded();
    auto picture = CARenderer::renderToImage(*backdrop->layer(), { 100, 100 }, 1);
    const CGImage::Pixel white { 255, 255, 255, 255 };
    // On the ring at 3, 6 and 9 o'clock; off it at half past ten and in the middle.
    EXPECT_GT(channelDistance(picture->pixelAt(98, 50), white), 150);
    EXPECT_GT(channelDistance(picture->pixelAt(50, 98), white), 150);
    EXPECT_GT(channelDistance(picture->pixelAt(1, 50), white), 150);
    EXPECT_EQ(picture->pixelAt(15, 15), white);
    EXPECT_EQ(picture->pixelAt(50, 50), white);
}

} // namespace
