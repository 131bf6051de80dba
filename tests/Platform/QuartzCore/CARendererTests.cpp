#include "QuartzCore/CARenderer.h"

#include "CoreGraphics/CGMutablePath.h"
#include "Platform/CoreGraphics/PixelProbe.h"
#include "QuartzCore/CALayerExtent.h"
#include "QuartzCore/CAShapeLayer.h"

#include <gtest/gtest.h>

#include <atomic>

#include <cstring>

namespace {

using Pixel = CGImage::Pixel;

const CGColor redColor { 1, 0, 0, 1 };
const CGColor blueColor { 0, 0, 1, 1 };
const Pixel red { 255, 0, 0, 255 };
const Pixel blue { 0, 0, 255, 255 };
const Pixel transparent {};

std::shared_ptr<CALayer> layerWithFrame(CGRect frame, std::optional<CGColor> background = std::nullopt)
{
    auto layer = CALayer::layer();
    layer->setFrame(frame);
    layer->setBackgroundColor(background);
    return layer;
}

// Rendered at a scale and read back in points.
class Render {
public:
    Render(CALayer& root, CGSize size, CGFloat scale)
        : m_image(CARenderer::renderToImage(root, size, scale))
        , m_scale(scale)
    {
    }
    // The pixel covering the point.
    Pixel at(CGFloat x, CGFloat y) const
    {
        return m_image->pixelAt(static_cast<int>(std::floor(x * m_scale)), static_cast<int>(std::floor(y * m_scale)));
    }
    const CGImage& image() const { return *m_image; }

private:
    std::shared_ptr<CGImage> m_image;
    CGFloat m_scale;
};

class CARendererAtScale : public testing::TestWithParam<CGFloat> {
protected:
    CGFloat scale() const { return GetParam(); }
};

TEST_P(CARendererAtScale, BackgroundIsRoundedByTheCornerRadius)
{
    auto layer = layerWithFrame(CGRectMake(10, 10, 40, 40), redColor);
    layer->setCornerRadius(10);
    Render render(*layer, { 60, 60 }, scale());
    EXPECT_EQ(render.at(30, 30), red);
    EXPECT_EQ(render.at(10.2, 30), red);
    EXPECT_EQ(render.at(10.5, 10.5), transparent);
    EXPECT_EQ(render.at(49.5, 49.5), transparent);
    EXPECT_EQ(render.at(5, 30), transparent);
    EXPECT_EQ(render.image().width(), static_cast<int>(60 * scale()));
}

TEST_P(CARendererAtScale, BorderLiesInsideTheBounds)
{
    auto layer = layerWithFrame(CGRectMake(10, 10, 40, 40), redColor);
    layer->setBorderWidth(4);
    layer->setBorderColor(blueColor);
    Render render(*layer, { 60, 60 }, scale());
    EXPECT_EQ(render.at(10.2, 30), blue);
    EXPECT_EQ(render.at(13.8, 30), blue);
    EXPECT_EQ(render.at(14.2, 30), red);
    EXPECT_EQ(render.at(9.8, 30), transparent);
    EXPECT_EQ(render.at(30, 49.8), blue);
}

TEST_P(CARendererAtScale, OpacityMultipliesThroughTheTree)
{
    auto parent = layerWithFrame(CGRectMake(0, 0, 20, 20));
    parent->setOpacity(0.5f);
    auto child = layerWithFrame(CGRectMake(0, 0, 20, 20), blueColor);
    child->setOpacity(0.5f);
    parent->addSublayer(child);
    Render render(*parent, { 20, 20 }, scale());
    EXPECT_TRUE(PixelProbe::isClose(render.at(10, 10), { 0, 0, 255, 64 })) << render.at(10, 10);
}

TEST_P(CARendererAtScale, OverlappingSublayersFadeAsOnePicture)
{
    auto group = layerWithFrame(CGRectMake(0, 0, 20, 20));
    group->addSublayer(layerWithFrame(CGRectMake(0, 0, 20, 20), redColor));
    group->addSublayer(layerWithFrame(CGRectMake(0, 0, 20, 20), blueColor));
    group->setOpacity(0.5f);
    Render render(*group, { 20, 20 }, scale());
    // Only the top layer shows through, at half alpha: no red mixes in.
    EXPECT_TRUE(PixelProbe::isClose(render.at(10, 10), { 0, 0, 255, 128 })) << render.at(10, 10);
}

TEST_P(CARendererAtScale, MaskAlphaClipsTheLayerAndItsSublayers)
{
    auto layer = layerWithFrame(CGRectMake(0, 0, 40, 40), redColor);
    layer->addSublayer(layerWithFrame(CGRectMake(20, 0, 40, 40), blueColor));
    // Opaque over the top half, half transparent below; the colours do not count.
    auto mask = layerWithFrame(CGRectMake(0, 0, 30, 40));
    mask->addSublayer(layerWithFrame(CGRectMake(0, 0, 30, 20), CGColor { 0, 1, 0, 1 }));
    mask->addSublayer(layerWithFrame(CGRectMake(0, 20, 30, 20), CGColor { 1, 1, 1, 0.5 }));
    layer->setMask(mask);
    Render render(*layer, { 60, 40 }, scale());
    EXPECT_EQ(render.at(5, 5), red);
    EXPECT_EQ(render.at(25, 5), blue);
    // Outside the mask nothing shows, the sublayer included.
    EXPECT_EQ(render.at(35, 5), transparent);
    EXPECT_EQ(render.at(50, 5), transparent);
    // Where the mask is half transparent the layer is too.
    EXPECT_TRUE(PixelProbe::isClose(render.at(5, 30), { 255, 0, 0, 128 })) << render.at(5, 30);
    EXPECT_TRUE(PixelProbe::isClose(render.at(25, 30), { 0, 0, 255, 128 })) << render.at(25, 30);
}

TEST_P(CARendererAtScale, MasksToBoundsClipsSublayersAndContentsToTheRoundedBounds)
{
    auto layer = layerWithFrame(CGRectMake(10, 10, 40, 40));
    layer->setCornerRadius(20);
    layer->setMasksToBounds(true);
    layer->addSublayer(layerWithFrame(CGRectMake(-10, -10, 60, 60), blueColor));
    Render render(*layer, { 60, 60 }, scale());
    EXPECT_EQ(render.at(30, 30), blue);
    EXPECT_EQ(render.at(5, 30), transparent);
    EXPECT_EQ(render.at(12, 12), transparent);
    layer->setMasksToBounds(false);
    Render unclipped(*layer, { 60, 60 }, scale());
    EXPECT_EQ(unclipped.at(5, 30), blue);
}

TEST_P(CARendererAtScale, HiddenLayersDrawNothingAndSublayersGoWithThem)
{
    auto root = layerWithFrame(CGRectMake(0, 0, 20, 20));
    auto hidden = layerWithFrame(CGRectMake(0, 0, 20, 20), redColor);
    hidden->addSublayer(layerWithFrame(CGRectMake(0, 0, 10, 10), blueColor));
    hidden->setHidden(true);
    root->addSublayer(hidden);
    Render render(*root, { 20, 20 }, scale());
    EXPECT_EQ(PixelProbe::countPixels(render.image()), 0);
}

TEST_P(CARendererAtScale, ShadowFallsOutsideTheBoundsAtItsOffset)
{
    auto layer = layerWithFrame(CGRectMake(20, 20, 40, 40), CGColor { 1, 1, 1, 1 });
    layer->setShadowOpacity(1);
    layer->setShadowRadius(2);
    layer->setShadowOffset({ 0, 10 });
    Render render(*layer, { 80, 100 }, scale());
    EXPECT_EQ(render.at(40, 40), (Pixel { 255, 255, 255, 255 }));
    // Below the layer, well inside the shadow: black.
    EXPECT_TRUE(PixelProbe::isClose(render.at(40, 66), { 0, 0, 0, 255 }, 8)) << render.at(40, 66);
    // Blurred edge: partly transparent near where the shadow ends.
    Pixel edge = render.at(40, 70);
    EXPECT_GT(edge.a, 40);
    EXPECT_LT(edge.a, 215);
    // Nothing above, where the offset moved the shadow away from.
    EXPECT_EQ(render.at(40, 14), transparent);
    EXPECT_EQ(render.at(40, 85), transparent);
}

TEST_P(CARendererAtScale, ShadowTakesThePathColourAndOpacity)
{
    auto layer = layerWithFrame(CGRectMake(10, 10, 20, 20));
    layer->setShadowPath(CGPath::withRect(CGRectMake(0, 0, 20, 20)));
    layer->setShadowColor(blueColor);
    layer->setShadowOpacity(0.5f);
    layer->setShadowRadius(0);
    layer->setShadowOffset({ 20, 0 });
    Render render(*layer, { 60, 40 }, scale());
    EXPECT_TRUE(PixelProbe::isClose(render.at(40, 20), { 0, 0, 255, 128 })) << render.at(40, 20);
    EXPECT_EQ(render.at(20, 20), transparent);
}

TEST_P(CARendererAtScale, MasksToBoundsHidesTheShadowOutside)
{
    auto layer = layerWithFrame(CGRectMake(20, 20, 40, 40), CGColor { 1, 1, 1, 1 });
    layer->setShadowOpacity(1);
    layer->setShadowOffset({ 0, 10 });
    layer->setMasksToBounds(true);
    Render render(*layer, { 80, 100 }, scale());
    EXPECT_EQ(render.at(40, 66), transparent);
}

TEST_P(CARendererAtScale, TransformTurnsAboutTheAnchorPoint)
{
    auto root = layerWithFrame(CGRectMake(0, 0, 60, 60));
    auto bar = layerWithFrame(CGRectMake(10, 25, 40, 10), redColor);
    bar->setAffineTransform(CGAffineTransformMakeRotation(std::numbers::pi / 2));
    root->addSublayer(bar);
    Render render(*root, { 60, 60 }, scale());
    EXPECT_EQ(render.at(30, 12), red);
    EXPECT_EQ(render.at(30, 48), red);
    EXPECT_EQ(render.at(12, 30), transparent);
}

TEST_P(CARendererAtScale, LayerScaledToNothingShowsNothing)
{
    auto root = layerWithFrame(CGRectMake(0, 0, 20, 20));
    auto shrunk = layerWithFrame(CGRectMake(0, 0, 20, 20), redColor);
    shrunk->setAffineTransform(CGAffineTransformMakeScale(0, 1));
    root->addSublayer(shrunk);
    Render render(*root, { 20, 20 }, scale());
    EXPECT_EQ(PixelProbe::countPixels(render.image()), 0);
}

TEST_P(CARendererAtScale, ShapeLayerFillsAndStrokes)
{
    auto shape = CAShapeLayer::layer();
    shape->setFrame(CGRectMake(0, 0, 40, 40));
    shape->setPath(CGPath::withRect(CGRectMake(10, 10, 20, 20)));
    shape->setFillColor(redColor);
    shape->setStrokeColor(blueColor);
    shape->setLineWidth(4);
    Render render(*shape, { 40, 40 }, scale());
    EXPECT_EQ(render.at(20, 20), red);
    EXPECT_EQ(render.at(9, 20), blue);
    EXPECT_EQ(render.at(11, 20), blue);
    EXPECT_EQ(render.at(5, 20), transparent);
    shape->setFillColor(std::nullopt);
    Render outline(*shape, { 40, 40 }, scale());
    EXPECT_EQ(outline.at(20, 20), transparent);
}

INSTANTIATE_TEST_SUITE_P(Scales, CARendererAtScale, testing::Values(1.0, 2.0));

std::shared_ptr<CGImage> twoColourImage(int width, int height)
{
    // Left half red, right half blue.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), { std::uint8_t(x < width / 2 ? 255 : 0), 0, std::uint8_t(x < width / 2 ? 0 : 255), 255 });
    }
    return CGImage::createFromRGBA(width, height, rgba.data(), static_cast<std::size_t>(width) * 4);
}

struct GravityCase {
    CALayerContentsGravity gravity;
    CGPoint inside, outside;
};

// The same bitmap mask in a layer of another class, which the renderer
// cannot know to show only a bitmap: it is measured by its bounds.
class OpaqueToMeasurementLayer : public CALayer {
};

// A brush stroke's mask over a whole picture lets through only the stroke:
// the picture is drawn only there, and looks the same as drawn whole (to a
// level of rounding, as Cairo's intermediate pictures differ in size).
TEST(CARendererMasks, BitmapMaskCoversOnlyItsInkAndShowsTheSameThere)
{
    // A soft spot of ink, drawn at a third of the target's resolution.
    auto inkContext = CGContext::bitmap(40, 30, 1, false);
    inkContext->setFillColor({ 0, 0, 0, 0.6 });
    inkContext->fillEllipseInRect(CGRectMake(20.5, 6.25, 9, 7.5));
    auto ink = inkContext->makeImage();
    auto picture = [] {
        std::vector<std::uint8_t> rgba;
        for (int index = 0; index < 120 * 90; ++index)
            rgba.insert(rgba.end(), { std::uint8_t(index * 7), std::uint8_t(index / 3), std::uint8_t(index % 120 * 2), 255 });
        return CGImage::createFromRGBA(120, 90, rgba.data(), 120 * 4);
    }();
    auto render = [&](std::shared_ptr<CALayer> mask) {
        auto layer = layerWithFrame(CGRectMake(0, 0, 40, 30));
        layer->setContents(picture);
        mask->setContents(ink);
        mask->setFrame(layer->bounds());
        layer->setMask(mask);
        return CARenderer::renderToImage(*layer, { 40, 30 }, 3);
    };
    auto measuredByInk = render(CALayer::layer());
    auto measuredByBounds = render(make<OpaqueToMeasurementLayer>());
    ASSERT_TRUE(measuredByInk && measuredByBounds);
    // Compared as stored, premultiplied: a level of rounding there is many
    // in the straight colour of a faint pixel.
    int differing = 0;
    for (int y = 0; y < 90; ++y) {
        const std::uint8_t* got = measuredByInk->data() + y * measuredByInk->bytesPerRow();
        const std::uint8_t* want = measuredByBounds->data() + y * measuredByBounds->bytesPerRow();
        for (int byte = 0; byte < 120 * 4; ++byte)
            differing += std::abs(got[byte] - want[byte]) > 1;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(PixelProbe::countPixels(*measuredByInk), 200);

    auto masked = layerWithFrame(CGRectMake(0, 0, 40, 30), redColor);
    auto mask = CALayer::layer();
    mask->setContents(ink);
    mask->setFrame(masked->bounds());
    masked->setMask(mask);
    auto extent = CALayerExtent::visual(*masked, masked->presentationValues(0), 0);
    // The ink's pixels, 20…29 across and 6…13 down, and one more around.
    EXPECT_EQ(extent, CGRectMake(19, 5, 12, 10));
}

// Under a photo's opaque pixels its shadow cannot show, and is not painted
// there; around them it looks as it always did. The reference is the same
// photo with a pinhole at its centre, which leaves no opaque core to skip.
// Where the shadow shows, it is the same to a level of rounding.
TEST(CARendererShadows, OpaquePictureCastsTheSameShadowWithoutPaintingUnderItself)
{
    auto photo = [](bool pinhole) {
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 60; ++x) {
                bool hole = pinhole && x == 30 && y == 20;
                rgba.insert(rgba.end(), { std::uint8_t(x * 4), std::uint8_t(y * 6), 90, std::uint8_t(hole ? 0 : 255) });
            }
        }
        return CGImage::createFromRGBA(60, 40, rgba.data(), 60 * 4);
    };
    auto render = [](std::shared_ptr<CGImage> contents) {
        auto root = layerWithFrame(CGRectMake(0, 0, 100, 80));
        auto layer = layerWithFrame(CGRectMake(20, 20, 60, 40));
        layer->setContents(contents);
        layer->setShadowColor(CGColor { 0, 0, 0, 1 });
        layer->setShadowOpacity(0.5f);
        layer->setShadowRadius(6);
        layer->setShadowOffset({ 2, 3 });
        root->addSublayer(layer);
        return CARenderer::renderToImage(*root, { 100, 80 }, 2);
    };
    auto skipping = render(photo(false)), painting = render(photo(true));
    // Compared as stored, to a level: Cairo rounds a clipped composite apart.
    int differing = 0;
    for (int y = 0; y < 160; ++y) {
        const std::uint8_t* got = skipping->data() + y * skipping->bytesPerRow();
        const std::uint8_t* want = painting->data() + y * painting->bytesPerRow();
        for (int x = 0; x < 200; ++x) {
            // The pinhole and the pixels its smoothed edge reaches.
            bool nearThePinhole = std::abs(x - 100) <= 2 && std::abs(y - 80) <= 2;
            for (int channel = 0; channel < 4; ++channel)
                differing += !nearThePinhole && std::abs(got[4 * x + channel] - want[4 * x + channel]) > 1;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(skipping->pixelAt(166, 100).a, 0); // the shadow beside the right edge
}

TEST(CARendererContents, GravityPlacesTheImage)
{
    // A 40 × 20 image in a 40 × 40 layer, drawn at scale 2.
    const GravityCase cases[] = {
        { CALayerContentsGravity::resize, { 1, 39 }, { -1, -1 } },
        { CALayerContentsGravity::resizeAspect, { 1, 20 }, { 20, 5 } },
        { CALayerContentsGravity::resizeAspectFill, { 1, 1 }, { -1, -1 } },
        { CALayerContentsGravity::center, { 15, 20 }, { 2, 20 } },
        { CALayerContentsGravity::top, { 15, 2 }, { 15, 38 } },
        { CALayerContentsGravity::bottom, { 15, 38 }, { 15, 2 } },
        { CALayerContentsGravity::left, { 2, 20 }, { 38, 20 } },
        { CALayerContentsGravity::right, { 38, 20 }, { 2, 20 } },
        { CALayerContentsGravity::topLeft, { 2, 2 }, { 38, 38 } },
        { CALayerContentsGravity::bottomRight, { 38, 38 }, { 2, 2 } },
    };
    for (const auto& gravityCase : cases) {
        auto layer = layerWithFrame(CGRectMake(0, 0, 40, 40));
        layer->setContents(twoColourImage(40, 20));
        layer->setContentsScale(2);
        layer->setContentsGravity(gravityCase.gravity);
        Render render(*layer, { 40, 40 }, 2);
        SCOPED_TRACE(static_cast<int>(gravityCase.gravity));
        EXPECT_EQ(render.at(gravityCase.inside.x, gravityCase.inside.y).a, 255);
        if (gravityCase.outside.x >= 0) {
            EXPECT_EQ(render.at(gravityCase.outside.x, gravityCase.outside.y), transparent);
        }
    }
}

TEST(CARendererContents, AspectFillOverflowsUnlessMasked)
{
    auto layer = layerWithFrame(CGRectMake(20, 0, 20, 20));
    layer->setContents(twoColourImage(40, 20));
    layer->setContentsGravity(CALayerContentsGravity::resizeAspectFill);
    Render render(*layer, { 60, 20 }, 1);
    // The picture is 40 wide, centred on the layer: it spans 10 to 50.
    EXPECT_EQ(render.at(12, 10), red);
    EXPECT_EQ(render.at(48, 10), blue);
    EXPECT_EQ(render.at(5, 10), transparent);
    layer->setMasksToBounds(true);
    Render masked(*layer, { 60, 20 }, 1);
    EXPECT_EQ(masked.at(12, 10), transparent);
    EXPECT_EQ(masked.at(22, 10), red);
    EXPECT_EQ(masked.at(38, 10), blue);
}

class CountingDelegate : public CALayerDelegate {
public:
    void drawLayerInContext(CALayer& layer, CGContext& context) override
    {
        ++draws;
        context.setFillColor(blueColor);
        context.fillRect(CGRectMake(layer.bounds().origin.x, layer.bounds().origin.y, 10, 10));
    }
    int draws = 0;
};

TEST(CARendererDrawing, DelegateDrawingIsKeptUntilItGoesStale)
{
    auto delegate = std::make_shared<CountingDelegate>();
    auto layer = layerWithFrame(CGRectMake(0, 0, 20, 20));
    layer->setBounds(CGRectMake(100, 100, 20, 20));
    layer->setDelegate(delegate);
    Render unmarked(*layer, { 20, 20 }, 1);
    EXPECT_EQ(delegate->draws, 0);

    layer->setNeedsDisplay();
    Render first(*layer, { 20, 20 }, 1);
    Render again(*layer, { 20, 20 }, 1);
    EXPECT_EQ(delegate->draws, 1);
    // Drawn in bounds coordinates: the bounds origin is the top left.
    EXPECT_EQ(first.at(5, 5), blue);
    EXPECT_EQ(first.at(15, 15), transparent);

    Render sharper(*layer, { 20, 20 }, 2);
    EXPECT_EQ(delegate->draws, 2);
    EXPECT_EQ(sharper.at(9.7, 9.7), blue);
    layer->setBounds(CGRectMake(100, 100, 30, 30));
    Render resized(*layer, { 30, 30 }, 2);
    EXPECT_EQ(delegate->draws, 3);
    layer->setNeedsDisplay();
    Render marked(*layer, { 30, 30 }, 2);
    EXPECT_EQ(delegate->draws, 4);

    layer->setNeedsDisplayOnBoundsChange(true);
    layer->setBounds(CGRectMake(0, 0, 30, 30));
    EXPECT_FALSE(layer->needsDisplay()) << "the size did not change";
    layer->setBounds(CGRectMake(0, 0, 40, 30));
    EXPECT_TRUE(layer->needsDisplay());
}

TEST(CARendererDrawing, GoneDelegateDrawsNothing)
{
    auto layer = layerWithFrame(CGRectMake(0, 0, 20, 20));
    {
        auto delegate = std::make_shared<CountingDelegate>();
        layer->setDelegate(delegate);
    }
    layer->setNeedsDisplay();
    Render render(*layer, { 20, 20 }, 1);
    EXPECT_EQ(PixelProbe::countPixels(render.image()), 0);
}

TEST(CARendererDrawing, ImpossibleTargetsGiveNoImage)
{
    auto layer = layerWithFrame(CGRectMake(0, 0, 20, 20), redColor);
    EXPECT_FALSE(CARenderer::renderToImage(*layer, { 20, 20 }, 0));
    EXPECT_FALSE(CARenderer::renderToImage(*layer, { -20, 20 }, 1));
}

// Bytes, as stored, further apart than the tolerance.
int bytesApart(const CGImage& a, const CGImage& b, int tolerance)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int byte = 0; byte < a.width() * 4; ++byte)
            differing += std::abs(a.data()[y * a.bytesPerRow() + byte] - b.data()[y * b.bytesPerRow() + byte]) > tolerance;
    }
    return differing;
}

// A big picture's pixel work is split in bands over the cores; what it
// shows does not change: a photo with a shadow, a masked layer over it, and
// one faded.
TEST(CARendererBands, DrawTheSameTreeAsOnePass)
{
    std::vector<std::uint8_t> rgba;
    for (int index = 0; index < 300 * 200; ++index)
        rgba.insert(rgba.end(), { std::uint8_t(index * 7), std::uint8_t(index / 3), std::uint8_t(index % 300), 255 });
    auto picture = CGImage::createFromRGBA(300, 200, rgba.data(), 300 * 4);
    auto inkContext = CGContext::bitmap(150, 100, 1, false);
    inkContext->setFillColor({ 0, 0, 0, 0.8 });
    inkContext->fillEllipseInRect(CGRectMake(5.5, 4.25, 138, 90));
    auto ink = inkContext->makeImage();

    auto root = layerWithFrame(CGRectMake(0, 0, 450, 350));
    auto photo = layerWithFrame(CGRectMake(20, 30, 400, 280));
    photo->setContents(picture);
    photo->setShadowColor(CGColor::black());
    photo->setShadowOpacity(0.5);
    photo->setShadowRadius(6);
    root->addSublayer(photo);
    auto masked = layerWithFrame(photo->bounds(), blueColor);
    auto mask = CALayer::layer();
    mask->setContents(ink);
    mask->setFrame(masked->bounds());
    masked->setMask(mask);
    photo->addSublayer(masked);
    auto faded = layerWithFrame(CGRectMake(50.5, 60.25, 300, 200), redColor);
    faded->setOpacity(0.4);
    photo->addSublayer(faded);

    auto render = [&](bool inBands) {
        auto context = CGContext::bitmap(900, 700, 2, false);
        context->setDrawsInBands(inBands);
        CARenderer::renderAfresh(*root, *context);
        return context->makeImage();
    };
    auto inBands = render(true), inOneGo = render(false);
    ASSERT_TRUE(inBands && inOneGo);
    // To the rounding of resampling: where a band's samples stay inside a
    // picture, Cairo takes a faster path with coarser weights.
    EXPECT_EQ(bytesApart(*inBands, *inOneGo, 3), 0);
}

// How many bands a photo-sized drawing of the delegate runs in.
class BandCountingDelegate : public CALayerDelegate {
public:
    void drawLayerInContext(CALayer&, CGContext& context) override
    {
        std::atomic<int> runs = 0;
        context.drawInBands([&](CGContext&) { ++runs; });
        bands = runs;
    }
    int bands = 0;
};

// A photo-sized drawing runs in bands only under a clip of whole pixels:
// at a scale that puts the bounds' edge inside a pixel, a snapshot clips to
// the whole pixels the kept bitmap would cover.
TEST(CARendererBands, DelegateDrawnAfreshAtAFractionalScaleStillDrawsInBands)
{
    auto delegate = std::make_shared<BandCountingDelegate>();
    auto layer = layerWithFrame(CGRectMake(0, 0, 1024, 474));
    layer->setDelegate(delegate);
    const double scale = 6.3797;
    auto context = CGContext::bitmap(int(std::ceil(1024 * scale)), int(std::ceil(474 * scale)), scale, false);
    CARenderer::renderAfresh(*layer, *context);
    EXPECT_GT(delegate->bands, 1);
}

// A snapshot draws its masked layers' pictures and masks apart, all at
// once, then lays them on in order: what it shows is what the screen's
// drawing in order shows.
TEST(CARendererBands, MaskedLayersDrawnApartLookAsDrawnInOrder)
{
    auto root = layerWithFrame(CGRectMake(0, 0, 300, 200), CGColor { 0.9, 0.9, 0.8, 1 });
    const CGColor colours[] = { redColor, blueColor, { 0, 0.6, 0.2, 1 }, { 0.5, 0.2, 0.7, 1 } };
    for (int index = 0; index < 4; ++index) {
        auto ink = CGContext::bitmap(100, 70, 1, false);
        ink->setFillColor({ 0, 0, 0, 0.5 + 0.1 * index });
        ink->fillEllipseInRect(CGRectMake(10.5 + 15 * index, 5.25 + 8 * index, 60, 40));
        auto layer = layerWithFrame(CGRectMake(0, 0, 300, 200), colours[index]);
        auto mask = CALayer::layer();
        mask->setContents(ink->makeImage());
        mask->setFrame(layer->bounds());
        layer->setMask(mask);
        layer->setOpacity(index == 2 ? 0.5 : 1);
        root->addSublayer(layer);
    }
    auto render = [&](bool afresh) {
        auto context = CGContext::bitmap(600, 400, 2, false);
        if (afresh)
            CARenderer::renderAfresh(*root, *context);
        else
            CARenderer::render(*root, *context, 0);
        return context->makeImage();
    };
    auto apart = render(true), inOrder = render(false);
    ASSERT_TRUE(apart && inOrder);
    EXPECT_EQ(bytesApart(*apart, *inOrder, 1), 0);
    // The first stroke shows, half red over the background, where no other lies.
    auto firstStroke = apart->pixelAt(2 * 40, 2 * 76);
    EXPECT_GT(firstStroke.r, firstStroke.g + 80);
}

} // namespace
