#include "QuartzCore/CADamageTracker.h"

#include "CoreGraphics/CGContext.h"
#include "CoreGraphics/CGMutablePath.h"
#include "Foundation/RunLoop.h"
#include "Platform/CoreGraphics/PixelProbe.h"
#include "QuartzCore/CAAnimationContext.h"
#include "QuartzCore/CABackdropLayer.h"
#include "QuartzCore/CARenderer.h"
#include "QuartzCore/CAShapeLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

namespace {

using Box = CADamageRegion::Box;

std::shared_ptr<CALayer> layerWithFrame(CGRect frame, std::optional<CGColor> background = std::nullopt)
{
    auto layer = CALayer::layer();
    layer->setFrame(frame);
    layer->setBackgroundColor(background);
    return layer;
}

std::shared_ptr<CAShapeLayer> ovalMask(CGRect oval)
{
    auto mask = CAShapeLayer::layer();
    mask->setPath(CGPath::withEllipseInRect(oval));
    return mask;
}

// A small picture with a different colour in each corner, so any shift shows.
std::shared_ptr<CGImage> gradientImage(int width, int height, std::uint8_t blue)
{
    return CGImage::create(width, height, [=](std::uint8_t* pixels, std::size_t bytesPerRow) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t* pixel = pixels + y * bytesPerRow + x * 4;
                pixel[0] = blue;
                pixel[1] = static_cast<std::uint8_t>(255 * y / height);
                pixel[2] = static_cast<std::uint8_t>(255 * x / width);
                pixel[3] = 255;
            }
        }
    });
}

// Draws a disc of the colour it holds; the test changes the colour and asks
// the layer to display again.
class DiscDelegate : public CALayerDelegate {
public:
    void drawLayerInContext(CALayer& layer, CGContext& context) override
    {
        ++draws;
        context.setFillColor(colour);
        context.fillEllipseInRect(CGRectInset(layer.bounds(), 2, 2));
    }
    CGColor colour { 0.2, 0.8, 0.3, 1 };
    int draws = 0;
};

// A screen as the application keeps one: a frame bitmap drawn over, from
// frame to frame, only where the tracker finds damage.
class Screen {
public:
    Screen(std::shared_ptr<CALayer> root, CGSize size, CGFloat scale)
        : m_root(std::move(root))
        , m_size(size)
        , m_scale(scale)
        , m_context(CGContext::bitmap(widthPx(), heightPx(), scale, true))
    {
    }

    int widthPx() const { return static_cast<int>(std::lround(m_size.width * m_scale)); }
    int heightPx() const { return static_cast<int>(std::lround(m_size.height * m_scale)); }

    CADamageRegion drawFrame()
    {
        double now = RunLoop::main().now();
        CADamageRegion damage = m_tracker.frameDamage({ m_root.get() }, widthPx(), heightPx(), m_scale, now);
        CARenderer::redraw({ m_root.get() }, *m_context, now, damage);
        return damage;
    }

    std::shared_ptr<CGImage> frame() const { return m_context->makeImage(); }

    std::shared_ptr<CGImage> fullRender() const
    {
        auto context = CGContext::bitmap(widthPx(), heightPx(), m_scale, true);
        CARenderer::render(*m_root, *context, RunLoop::main().now());
        return context->makeImage();
    }

private:
    std::shared_ptr<CALayer> m_root;
    CGSize m_size;
    CGFloat m_scale;
    std::shared_ptr<CGContext> m_context;
    CADamageTracker m_tracker;
};

// Empty when the images are the same, pixel for pixel; else where they differ.
std::string differences(const CGImage& actual, const CGImage& expected)
{
    if (actual.width() != expected.width() || actual.height() != expected.height())
        return "sizes differ";
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixelAt(x, y) == expected.pixelAt(x, y))
                continue;
            if (count++ == 0)
                first << " first at (" << x << ", " << y << "): " << actual.pixelAt(x, y) << " instead of " << expected.pixelAt(x, y);
        }
    }
    return count ? std::to_string(count) + " pixels differ," + first.str() : std::string();
}

class VirtualClock : public testing::Test {
protected:
    void SetUp() override
    {
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock(100);
    }
    void TearDown() override { RunLoop::main().reset(); }
};

// A small scene with a piece of every kind of drawing, to change step by step.
struct Scene {
    std::shared_ptr<CALayer> root = layerWithFrame(CGRectMake(0, 0, 160, 120), CGColor { 0.15, 0.15, 0.2, 1 });
    std::shared_ptr<CALayer> red = layerWithFrame(CGRectMake(10, 10, 30, 20), CGColor { 0.9, 0.1, 0.1, 1 });
    std::shared_ptr<CALayer> bordered = layerWithFrame(CGRectMake(50, 10, 30, 30), CGColor { 0.1, 0.2, 0.9, 1 });
    std::shared_ptr<CALayer> badge = layerWithFrame(CGRectMake(74, 4, 6, 6), CGColor { 1, 0.9, 0.9, 1 });
    std::shared_ptr<CALayer> shadowed = layerWithFrame(CGRectMake(20, 50, 30, 20), CGColor { 0.1, 0.8, 0.2, 1 });
    std::shared_ptr<CALayer> shadowChild = layerWithFrame(CGRectMake(5, 5, 8, 8), CGColor { 1, 1, 1, 1 });
    std::shared_ptr<CALayer> pictured = layerWithFrame(CGRectMake(90, 10, 30, 24));
    std::shared_ptr<CALayer> drawn = layerWithFrame(CGRectMake(125.5, 10.5, 25, 25));
    std::shared_ptr<DiscDelegate> disc = std::make_shared<DiscDelegate>();
    std::shared_ptr<CALayer> masked = layerWithFrame(CGRectMake(60, 50, 40, 40), CGColor { 0.95, 0.85, 0.1, 1 });
    std::shared_ptr<CALayer> maskedChild = layerWithFrame(CGRectMake(0, 0, 20, 40), CGColor { 0.6, 0.1, 0.7, 1 });
    std::shared_ptr<CAShapeLayer> shape = CAShapeLayer::layer();
    std::shared_ptr<CALayer> group = layerWithFrame(CGRectMake(110, 50, 40, 40), CGColor { 0.3, 0.5, 0.5, 1 });
    std::shared_ptr<CALayer> groupChild = layerWithFrame(CGRectMake(25, 25, 30, 10), CGColor { 0.9, 0.5, 0.1, 1 });
    std::shared_ptr<CALayer> tilted = layerWithFrame(CGRectMake(100, 36, 56, 10), CGColor { 0.8, 0.8, 0.8, 1 });
    std::shared_ptr<CALayer> underBackdrop = layerWithFrame(CGRectMake(12, 92, 16, 16), CGColor { 0.2, 0.9, 0.9, 1 });
    std::shared_ptr<CABackdropLayer> backdrop = CABackdropLayer::layer();

    Scene()
    {
        red->setCornerRadius(5);
        bordered->setBorderWidth(3);
        bordered->setCornerRadius(8);
        bordered->setBorderColor(CGColor { 1, 1, 1, 1 });
        shadowed->setShadowOpacity(0.8f);
        shadowed->setShadowRadius(4);
        shadowed->setShadowOffset({ 3, 4 });
        shadowed->addSublayer(shadowChild);
        pictured->setContents(gradientImage(20, 12, 40));
        pictured->setContentsGravity(CALayerContentsGravity::resizeAspect);
        drawn->setDelegate(disc);
        drawn->setNeedsDisplay();
        masked->setMask(ovalMask(CGRectMake(0, 0, 40, 40)));
        masked->addSublayer(maskedChild);
        CGMutablePath path;
        path.moveToPoint({ 10, 80 });
        path.addLineToPoint({ 40, 110 });
        path.addLineToPoint({ 55, 85 });
        shape->setPath(path);
        shape->setFillColor(std::nullopt);
        shape->setStrokeColor(CGColor { 1, 0.6, 0.8, 1 });
        shape->setLineWidth(3);
        group->addSublayer(groupChild);
        tilted->setAffineTransform(CGAffineTransformMakeRotation(-0.4));
        backdrop->setFrame(CGRectMake(5, 85, 60, 30));
        backdrop->setBlurRadius(3);
        for (const auto& layer : { red, bordered, badge, shadowed, pictured, tilted, drawn, masked, std::shared_ptr<CALayer>(shape), group, underBackdrop,
                 std::shared_ptr<CALayer>(backdrop) })
            root->addSublayer(layer);
    }
};

struct Step {
    std::string name;
    std::function<void(Scene&)> change;
    // Virtual time to let pass after the change, for animations.
    double advance = 0;
};

std::vector<Step> steps()
{
    auto animatedMove = [](Scene& scene) {
        CAAnimationContext::begin(0.4, 0, CAMediaTimingFunction::linear());
        scene.red->setPosition({ 40, 35 });
        CAAnimationContext::end();
    };
    auto animatedColour = [](Scene& scene) {
        CAAnimationContext::begin(0.4, 0, CAMediaTimingFunction::linear());
        scene.bordered->setBackgroundColor(CGColor { 0.1, 0.9, 0.4, 1 });
        CAAnimationContext::end();
    };
    return {
        { "nothing", [](Scene&) {} },
        { "move", [](Scene& scene) { scene.red->setPosition({ 30, 25 }); } },
        { "resize", [](Scene& scene) { scene.bordered->setBounds(CGRectMake(0, 0, 24, 36)); } },
        { "hide", [](Scene& scene) { scene.red->setHidden(true); } },
        { "unhide", [](Scene& scene) { scene.red->setHidden(false); } },
        { "opacity of a group", [](Scene& scene) { scene.group->setOpacity(0.5f); } },
        { "transform of a group", [](Scene& scene) { scene.group->setAffineTransform(CGAffineTransformMakeRotation(0.3)); } },
        { "background", [](Scene& scene) { scene.bordered->setBackgroundColor(CGColor { 0.7, 0.2, 0.6, 1 }); } },
        { "border", [](Scene& scene) { scene.bordered->setBorderWidth(6); } },
        { "corner radius", [](Scene& scene) { scene.red->setCornerRadius(10); } },
        { "beside a rounded corner", [](Scene& scene) { scene.badge->setPosition({ 78, 6 }); } },
        { "two changes far apart",
            [](Scene& scene) {
                scene.red->setPosition({ 26, 21 });
                scene.disc->colour = CGColor { 0.1, 0.3, 0.9, 1 };
                scene.drawn->setNeedsDisplay();
            } },
        { "shadow", [](Scene& scene) { scene.shadowed->setShadowOffset({ -4, 6 }); } },
        { "shadow radius", [](Scene& scene) { scene.shadowed->setShadowRadius(7); } },
        { "inside a shadow", [](Scene& scene) { scene.shadowChild->setPosition({ 25, 15 }); } },
        { "contents", [](Scene& scene) { scene.pictured->setContents(gradientImage(12, 20, 200)); } },
        { "contents gravity", [](Scene& scene) { scene.pictured->setContentsGravity(CALayerContentsGravity::bottomRight); } },
        { "delegate drawing",
            [](Scene& scene) {
                scene.disc->colour = CGColor { 0.9, 0.4, 0.1, 1 };
                scene.drawn->setNeedsDisplay();
            } },
        { "mask redrawn within the same bounds",
            [](Scene& scene) { std::static_pointer_cast<CAShapeLayer>(scene.masked->mask())->setPath(CGPath::withRoundedRect(CGRectMake(0, 0, 40, 40), 12, 12)); } },
        { "mask changed", [](Scene& scene) { std::static_pointer_cast<CAShapeLayer>(scene.masked->mask())->setPath(CGPath::withRect(CGRectMake(5, 5, 20, 30))); } },
        { "mask replaced", [](Scene& scene) { scene.masked->setMask(ovalMask(CGRectMake(10, 0, 30, 40))); } },
        { "mask moved", [](Scene& scene) { scene.masked->mask()->setPosition({ 5, 8 }); } },
        { "mask removed", [](Scene& scene) { scene.masked->setMask(nullptr); } },
        { "sublayer added", [](Scene& scene) { scene.group->addSublayer(layerWithFrame(CGRectMake(-5, -5, 12, 12), CGColor { 1, 1, 1, 1 })); } },
        { "sublayer reordered", [](Scene& scene) { scene.root->insertSublayerAtIndex(scene.shadowed, 0); } },
        { "sublayer moved to another superlayer", [](Scene& scene) { scene.masked->addSublayer(scene.groupChild); } },
        { "sublayer removed", [](Scene& scene) { scene.maskedChild->removeFromSuperlayer(); } },
        { "masks to bounds", [](Scene& scene) { scene.masked->setMasksToBounds(true); } },
        { "shape path", [](Scene& scene) { scene.shape->setPath(CGPath::withRect(CGRectMake(70, 95, 20, 15))); } },
        { "under a backdrop", [](Scene& scene) { scene.underBackdrop->setPosition({ 40, 100 }); } },
        { "near a backdrop", [](Scene& scene) { scene.underBackdrop->setPosition({ 40, 79 }); } },
        { "backdrop blur", [](Scene& scene) { scene.backdrop->setBlurRadius(5); } },
        { "backdrop moved", [](Scene& scene) { scene.backdrop->setPosition({ 60, 95 }); } },
        { "transparent", [](Scene& scene) { scene.bordered->setOpacity(0); } },
        { "opaque again", [](Scene& scene) { scene.bordered->setOpacity(1); } },
        { "partly off screen", [](Scene& scene) { scene.pictured->setPosition({ 155, 20 }); } },
        { "colour animation begins", animatedColour, 0.1 },
        { "colour animation mid-flight", [](Scene&) {}, 0.1 },
        { "animation begins", animatedMove, 0.1 },
        { "animation mid-flight", [](Scene&) {}, 0.15 },
        { "animation ends", [](Scene&) {}, 0.5 },
        { "after the animation", [](Scene&) {} },
    };
}

class IncrementalFrames : public VirtualClock, public testing::WithParamInterface<CGFloat> {
};

TEST_P(IncrementalFrames, EachFrameIsTheSameAsAFullRedraw)
{
    Scene scene;
    Screen screen(scene.root, { 160, 120 }, GetParam());
    screen.drawFrame();
    ASSERT_EQ(differences(*screen.frame(), *screen.fullRender()), "");
    for (const auto& step : steps()) {
        step.change(scene);
        RunLoop::main().advance(step.advance);
        screen.drawFrame();
        EXPECT_EQ(differences(*screen.frame(), *screen.fullRender()), "") << "after: " << step.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, IncrementalFrames, testing::Values(1.0, 2.0, 3.0));

TEST_F(VirtualClock, TheFirstFrameAndAResizedOneAreWhole)
{
    Scene scene;
    CADamageTracker tracker;
    auto damage = tracker.frameDamage({ scene.root.get() }, 160, 120, 1, 0);
    EXPECT_EQ(damage.bounds(), (Box { 0, 0, 160, 120 }));
    EXPECT_TRUE(tracker.frameDamage({ scene.root.get() }, 160, 120, 1, 0).isEmpty());
    EXPECT_EQ(tracker.frameDamage({ scene.root.get() }, 320, 240, 2, 0).bounds(), (Box { 0, 0, 320, 240 }));
    tracker.forget();
    EXPECT_EQ(tracker.frameDamage({ scene.root.get() }, 320, 240, 2, 0).bounds(), (Box { 0, 0, 320, 240 }));
}

TEST_F(VirtualClock, WhatDrawsNothingDamagesNothing)
{
    Scene scene;
    Screen screen(scene.root, { 160, 120 }, 2);
    screen.drawFrame();
    auto before = screen.frame();

    // A stack of layers as the editor adds them: hidden, or behind a mask that covers nothing.
    auto hidden = layerWithFrame(CGRectMake(0, 0, 160, 120), CGColor { 1, 1, 1, 1 });
    hidden->setHidden(true);
    scene.root->addSublayer(hidden);
    auto emptyMasked = layerWithFrame(CGRectMake(0, 0, 160, 120), CGColor { 1, 1, 1, 1 });
    emptyMasked->setMask(CAShapeLayer::layer());
    emptyMasked->addSublayer(layerWithFrame(CGRectMake(10, 10, 50, 50), CGColor { 1, 0, 1, 1 }));
    scene.root->addSublayer(emptyMasked);
    EXPECT_TRUE(screen.drawFrame().isEmpty());

    // Changes inside them, or to a transparent layer, or to nothing at all.
    hidden->setBackgroundColor(CGColor { 0, 1, 0, 1 });
    hidden->addSublayer(layerWithFrame(CGRectMake(0, 0, 10, 10), CGColor { 1, 0, 0, 1 }));
    emptyMasked->sublayers().front()->setPosition({ 70, 70 });
    scene.bordered->setOpacity(0);
    screen.drawFrame();
    scene.bordered->setBackgroundColor(CGColor { 0, 1, 0, 1 });
    scene.shape->setPath(scene.shape->path());
    EXPECT_TRUE(screen.drawFrame().isEmpty());

    // An animation in flight while the clock stands still.
    CAAnimationContext::begin(1, 0, CAMediaTimingFunction::linear());
    scene.red->setOpacity(0.5f);
    CAAnimationContext::end();
    RunLoop::main().advance(0.25);
    EXPECT_FALSE(screen.drawFrame().isEmpty());
    EXPECT_TRUE(screen.drawFrame().isEmpty());

    // Until one shows.
    hidden->setHidden(false);
    EXPECT_FALSE(screen.drawFrame().isEmpty());
    EXPECT_EQ(differences(*screen.frame(), *screen.fullRender()), "");
}

TEST_F(VirtualClock, ASmallChangeDamagesOnlyAroundIt)
{
    auto root = layerWithFrame(CGRectMake(0, 0, 200, 100), CGColor { 0.2, 0.2, 0.2, 1 });
    auto left = layerWithFrame(CGRectMake(10, 10, 30, 20), CGColor { 1, 0, 0, 1 });
    auto middle = layerWithFrame(CGRectMake(80, 20, 40, 60), CGColor { 0, 1, 0, 1 });
    auto right = layerWithFrame(CGRectMake(150, 60, 30, 30), CGColor { 0, 0, 1, 1 });
    for (const auto& layer : { left, middle, right })
        root->addSublayer(layer);
    Screen screen(root, { 200, 100 }, 2);
    screen.drawFrame();

    // From (10, 10, 30, 20) to (12, 10, 30, 20): 60 × 40 pixels before and
    // after, with a pixel around for anti-aliasing.
    left->setPosition({ 27, 20 });
    auto damage = screen.drawFrame();
    EXPECT_EQ(damage.boxes(), (std::vector<Box> { { 19, 19, 85, 61 } }));

    // Two changes far apart stay apart; the layer between is not redrawn.
    left->setBackgroundColor(CGColor { 1, 1, 0, 1 });
    right->setBorderWidth(2);
    damage = screen.drawFrame();
    EXPECT_EQ(damage.boxes().size(), 2u);
    EXPECT_FALSE(damage.intersects({ 160, 40, 240, 160 }));
    EXPECT_EQ(differences(*screen.frame(), *screen.fullRender()), "");
}

// Fills all of the drawing it is asked for, overhang included.
class FillDelegate : public CALayerDelegate {
public:
    void drawLayerInContext(CALayer&, CGContext& context) override
    {
        context.setFillColor(CGColor { 1, 0.5, 0, 1 });
        context.fillRect(CGRectMake(-10, -10, 100, 100));
    }
};

TEST_F(VirtualClock, AKeptDrawingOverhangingItsSuperlayerMovesWithIt)
{
    // 10.5 points drawn as 11 pixels reach half a point past the superlayer,
    // which is scaled by 4: two pixels past its extent.
    auto root = layerWithFrame(CGRectMake(0, 0, 160, 100), CGColor { 0.2, 0.2, 0.2, 1 });
    auto superlayer = layerWithFrame(CGRectMake(40, 10, 20, 5));
    superlayer->setAffineTransform(CGAffineTransformMakeScale(4, 4));
    auto drawn = layerWithFrame(CGRectMake(9.5, 0, 10.5, 5));
    auto fill = std::make_shared<FillDelegate>();
    drawn->setDelegate(fill);
    drawn->setNeedsDisplay();
    superlayer->addSublayer(drawn);
    root->addSublayer(superlayer);
    Screen screen(root, { 160, 100 }, 1);
    screen.drawFrame();

    superlayer->setPosition({ 50, 70 });
    screen.drawFrame();
    EXPECT_EQ(differences(*screen.frame(), *screen.fullRender()), "");
}

TEST_F(VirtualClock, LayersOutsideTheDamageAreNotDrawn)
{
    Scene scene;
    Screen screen(scene.root, { 160, 120 }, 1);
    screen.drawFrame();
    int draws = scene.disc->draws;

    scene.disc->colour = CGColor { 0, 0, 1, 1 };
    scene.drawn->setNeedsDisplay();
    scene.drawn->setHidden(true);
    scene.red->setPosition({ 26, 20 });
    screen.drawFrame();
    EXPECT_EQ(scene.disc->draws, draws);

    // Once it shows again it is drawn afresh.
    scene.drawn->setHidden(false);
    screen.drawFrame();
    EXPECT_EQ(scene.disc->draws, draws + 1);
    EXPECT_EQ(differences(*screen.frame(), *screen.fullRender()), "");
}

TEST_F(VirtualClock, AShadowAndABackdropAreRedrawnWholeWhenDamageTouchesThem)
{
    auto root = layerWithFrame(CGRectMake(0, 0, 160, 120), CGColor { 0.2, 0.2, 0.2, 1 });
    auto far = layerWithFrame(CGRectMake(130, 5, 20, 20), CGColor { 1, 1, 1, 1 });
    auto shadowed = layerWithFrame(CGRectMake(20, 20, 30, 20), CGColor { 0, 1, 0, 1 });
    shadowed->setShadowOpacity(1);
    shadowed->setShadowRadius(4);
    shadowed->setShadowOffset({ 4, 4 });
    auto above = layerWithFrame(CGRectMake(45, 20, 4, 4), CGColor { 1, 0, 0, 1 });
    auto beneath = layerWithFrame(CGRectMake(100, 80, 10, 10), CGColor { 0, 1, 1, 1 });
    auto backdrop = CABackdropLayer::layer();
    backdrop->setFrame(CGRectMake(60, 70, 40, 30));
    backdrop->setBlurRadius(2);
    for (const auto& layer : { far, shadowed, above, beneath, std::shared_ptr<CALayer>(backdrop) })
        root->addSublayer(layer);
    Screen screen(root, { 160, 120 }, 1);
    screen.drawFrame();

    // A change at the corner of the shadowed layer redraws it and its shadow, nothing far.
    above->setBackgroundColor(CGColor { 1, 0, 1, 1 });
    auto damage = screen.drawFrame();
    EXPECT_TRUE(damage.intersects({ 20, 20, 21, 21 })) << "the far corner of the shadowed layer";
    EXPECT_TRUE(damage.intersects({ 55, 47, 56, 48 })) << "the far end of its shadow";
    EXPECT_FALSE(damage.intersects({ 130, 5, 150, 25 }));
    EXPECT_FALSE(damage.intersects({ 60, 70, 100, 100 }));

    // A change beside a backdrop, within the reach of its blur, redraws the
    // backdrop and all its blur reads.
    beneath->setPosition({ 110, 90 });
    damage = screen.drawFrame();
    EXPECT_TRUE(damage.intersects({ 60, 70, 61, 71 })) << "the backdrop's far corner";
    EXPECT_TRUE(damage.intersects({ 55, 65, 56, 66 })) << "beyond it, where its blur reads";
    EXPECT_FALSE(damage.intersects({ 20, 20, 50, 40 }));
    EXPECT_EQ(differences(*screen.frame(), *screen.fullRender()), "");
}

TEST(CADamageRegion, BoxesMergeWhenTheyCostNoMoreTogether)
{
    CADamageRegion region;
    region.add({ 0, 0, 10, 10 });
    region.add({ 10, 0, 20, 10 });
    EXPECT_EQ(region.boxes(), (std::vector<Box> { { 0, 0, 20, 10 } })) << "side by side";
    region.add({ 5, 2, 8, 4 });
    EXPECT_EQ(region.boxes().size(), 1u) << "inside";
    region.add({ 100, 100, 110, 110 });
    EXPECT_EQ(region.boxes().size(), 2u) << "far apart";
    region.add({ 15, 5, 30, 20 });
    EXPECT_EQ(region.boxes().size(), 2u);
    EXPECT_TRUE(region.intersects({ 25, 15, 26, 16 }));
    EXPECT_FALSE(region.intersects({ 50, 50, 60, 60 }));
    region.add({ 30, 30, 30, 40 });
    EXPECT_EQ(region.boxes().size(), 2u) << "an empty box adds nothing";
}

TEST(CADamageRegion, ManyScatteredBoxesBecomeAFewCoveringThemAll)
{
    CADamageRegion region;
    std::vector<Box> added;
    for (int index = 0; index < 40; ++index) {
        Box box { (index * 37) % 500, (index * 53) % 400, (index * 37) % 500 + 5, (index * 53) % 400 + 5 };
        added.push_back(box);
        region.add(box);
    }
    EXPECT_LE(region.boxes().size(), 8u);
    for (const auto& box : added) {
        bool covered = std::any_of(region.boxes().begin(), region.boxes().end(), [&box](const Box& mine) { return mine.united(box) == mine; });
        EXPECT_TRUE(covered) << box.x0 << ", " << box.y0;
    }
}

TEST(CADamageRegion, EnclosingRoundsOutAndRefusesTheImpossible)
{
    EXPECT_EQ(CADamageRegion::enclosing(CGRectMake(1.5, 2.25, 3, 0.5)), (Box { 1, 2, 5, 3 }));
    EXPECT_EQ(CADamageRegion::enclosing(CGRectMake(4, 4, -2, 2)), (Box { 2, 4, 4, 6 }));
    EXPECT_TRUE(CADamageRegion::enclosing(CGRectMake(0, 0, 0, 5)).isEmpty());
    EXPECT_TRUE(CADamageRegion::enclosing(CGRectMake(NAN, 0, 5, 5)).isEmpty());
    EXPECT_TRUE(CADamageRegion::enclosing(CGRectMake(0, 0, INFINITY, 5)).isEmpty());
    EXPECT_TRUE(CADamageRegion::enclosing(CGRectMake(0, 0, 0, 0)).inflated(1).isEmpty());
}

} // namespace
