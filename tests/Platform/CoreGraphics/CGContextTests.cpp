#include "CoreGraphics/CGContext.h"
#include "CoreGraphics/CGMutablePath.h"

#include "Platform/CoreGraphics/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

const CGImage::Pixel red { 255, 0, 0, 255 };
const CGImage::Pixel blue { 0, 0, 255, 255 };
const CGImage::Pixel transparent {};

std::shared_ptr<CGImage> solidImage(int width, int height, CGImage::Pixel pixel)
{
    std::vector<std::uint8_t> rgba;
    for (int index = 0; index < width * height; ++index)
        rgba.insert(rgba.end(), { pixel.r, pixel.g, pixel.b, pixel.a });
    return CGImage::createFromRGBA(width, height, rgba.data(), static_cast<std::size_t>(width) * 4);
}

TEST(CGContext, BitmapUserSpaceIsInPoints)
{
    auto context = CGContext::bitmap(20, 20, 2, false);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->scale(), 2);
    context->setFillColor({ 1, 0, 0, 1 });
    context->fillRect(CGRectMake(0, 0, 5, 5));
    auto image = context->makeImage();
    EXPECT_EQ(image->pixelAt(9, 9), red);
    EXPECT_EQ(image->pixelAt(10, 10), transparent);
}

TEST(CGContext, OpaqueBitmapStartsBlackAndImpossibleOnesFail)
{
    auto opaque = CGContext::bitmap(2, 2, 1, true);
    EXPECT_EQ(opaque->makeImage()->pixelAt(1, 1), (CGImage::Pixel { 0, 0, 0, 255 }));
    EXPECT_FALSE(CGContext::bitmap(-5, 2, 1, false));
    EXPECT_FALSE(CGContext::bitmap(2, 2, 0, false));
}

TEST(CGContext, RestoreBringsBackColourAlphaTransformAndClip)
{
    auto context = CGContext::bitmap(10, 10, 1, false);
    context->setFillColor({ 0, 0, 1, 1 });
    context->saveGState();
    context->setFillColor({ 1, 0, 0, 1 });
    context->setAlpha(0.5);
    context->translateCTM(5, 0);
    context->clipToRect(CGRectMake(0, 0, 1, 1));
    context->restoreGState();
    context->fillRect(CGRectMake(0, 0, 10, 10));
    auto image = context->makeImage();
    EXPECT_EQ(image->pixelAt(0, 0), blue);
    EXPECT_EQ(image->pixelAt(9, 9), blue);
    // An unmatched restore is reported, not fatal.
    context->restoreGState();
}

TEST(CGContext, AlphaMultipliesFillsAndImages)
{
    auto context = CGContext::bitmap(4, 2, 1, false);
    context->setAlpha(0.5);
    context->setFillColor({ 1, 0, 0, 1 });
    context->fillRect(CGRectMake(0, 0, 2, 2));
    context->drawImage(*solidImage(1, 1, blue), CGRectMake(2, 0, 2, 2));
    auto image = context->makeImage();
    EXPECT_TRUE(PixelProbe::isClose(image->pixelAt(0, 0), { 255, 0, 0, 128 })) << image->pixelAt(0, 0);
    EXPECT_TRUE(PixelProbe::isClose(image->pixelAt(3, 1), { 0, 0, 255, 128 })) << image->pixelAt(3, 1);
}

TEST(CGContext, StretchedImageKeepsItsEdgesOpaque)
{
    auto context = CGContext::bitmap(40, 40, 1, false);
    context->drawImage(*solidImage(2, 2, red), CGRectMake(5, 5, 30, 30));
    auto image = context->makeImage();
    EXPECT_EQ(image->pixelAt(5, 5), red);
    EXPECT_EQ(image->pixelAt(34, 34), red);
    EXPECT_EQ(image->pixelAt(4, 5), transparent);
    EXPECT_EQ(image->pixelAt(35, 20), transparent);
}

TEST(CGContext, ImageIsDrawnUprightInYDownSpace)
{
    // Top row red, bottom row blue.
    std::uint8_t rgba[] = { 255, 0, 0, 255, 0, 0, 255, 255 };
    auto stripes = CGImage::createFromRGBA(1, 2, rgba, 4);
    auto context = CGContext::bitmap(10, 10, 1, false);
    context->drawImage(*stripes, CGRectMake(0, 0, 10, 10));
    auto image = context->makeImage();
    EXPECT_EQ(image->pixelAt(5, 1), red);
    EXPECT_EQ(image->pixelAt(5, 8), blue);
}

TEST(CGContext, ImageMaskTintsThroughAlpha)
{
    std::uint8_t rgba[] = { 0, 0, 0, 255, 0, 0, 0, 0 };
    auto mask = CGImage::createFromRGBA(2, 1, rgba, 8);
    auto context = CGContext::bitmap(20, 10, 1, false);
    context->fillImageMask(*mask, CGRectMake(0, 0, 20, 10), { 0, 0, 1, 1 });
    auto image = context->makeImage();
    EXPECT_EQ(image->pixelAt(2, 5), blue);
    EXPECT_EQ(image->pixelAt(17, 5), transparent);
}

TEST(CGContext, StrokeDefaultsToOnePointAndHonoursCaps)
{
    auto context = CGContext::bitmap(40, 40, 2, false);
    context->setStrokeColor({ 1, 0, 0, 1 });
    CGMutablePath line;
    line.moveToPoint({ 5, 5 });
    line.addLineToPoint({ 15, 5 });
    context->addPath(line);
    context->strokePath();
    context->setLineWidth(4);
    context->setLineCap(CGLineCap::square);
    CGMutablePath capped;
    capped.moveToPoint({ 5, 12 });
    capped.addLineToPoint({ 15, 12 });
    context->addPath(capped);
    context->strokePath();
    auto image = context->makeImage();
    // One point at scale 2: the two pixel rows 9 and 10, butt-ended at x = 10 px.
    EXPECT_EQ(image->pixelAt(20, 9), red);
    EXPECT_EQ(image->pixelAt(20, 10), red);
    EXPECT_EQ(image->pixelAt(20, 11), transparent);
    EXPECT_EQ(image->pixelAt(9, 9), transparent);
    // A square cap reaches half the width (2 points) past the end.
    EXPECT_EQ(image->pixelAt(33, 24), red);
    EXPECT_EQ(image->pixelAt(35, 24), transparent);
}

TEST(CGContext, ClipAndClearLimitPainting)
{
    auto context = CGContext::bitmap(10, 10, 1, false);
    context->setFillColor({ 1, 0, 0, 1 });
    context->fillRect(CGRectMake(0, 0, 10, 10));
    context->clearRect(CGRectMake(0, 0, 2, 2));
    context->addPath(CGPath::withEllipseInRect(CGRectMake(4, 4, 6, 6)));
    context->clip();
    EXPECT_EQ(context->clipBoundingBox(), CGRectMake(4, 4, 6, 6));
    context->setFillColor({ 0, 0, 1, 1 });
    context->fillRect(CGRectMake(0, 0, 10, 10));
    auto image = context->makeImage();
    EXPECT_EQ(image->pixelAt(0, 0), transparent);
    EXPECT_EQ(image->pixelAt(3, 3), red);
    EXPECT_EQ(image->pixelAt(7, 7), blue);
    EXPECT_TRUE(PixelProbe::isClose(image->pixelAt(4, 4), red, 8)) << image->pixelAt(4, 4);
}

TEST(CGContext, SingularTransformIsIgnored)
{
    auto context = CGContext::bitmap(4, 4, 1, false);
    context->scaleCTM(0, 1);
    context->concatCTM(CGAffineTransformMake(0, 0, 0, 0, 0, 0));
    context->setFillColor({ 1, 0, 0, 1 });
    context->fillRect(CGRectMake(0, 0, 4, 4));
    EXPECT_EQ(context->makeImage()->pixelAt(2, 2), red);
}

} // namespace

namespace {

// A checkerboard smears into grey under any resampling.
std::shared_ptr<CGImage> checkerboard(int width, int height)
{
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t value = (x + y) % 2 ? 255 : 0;
            rgba.insert(rgba.end(), { value, value, value, 255 });
        }
    }
    return CGImage::createFromRGBA(width, height, rgba.data(), static_cast<std::size_t>(width) * 4);
}

} // namespace

// A photo drawn at about its own size lands on whole pixels, its own pixels
// copied; an icon keeps its exact, fractional place.
TEST(CGContext, PhotoAtItsOwnSizeLandsOnWholePixelsAndAnIconKeepsItsPlace)
{
    auto photo = checkerboard(1024, 1024);
    auto context = CGContext::bitmap(1100, 1100, 2, false);
    // A fill scale computed as the export computes it: not quite 1.
    CGFloat ratio = (40.0 / 3.0) / (40.0 / 3.0 * (1 + 1e-12));
    context->scaleCTM(ratio, ratio);
    // 10.3 and 20.8 pixels in: the photo lands at 10 and 21.
    context->drawImage(*photo, CGRectMake(5.15, 10.4, 512, 512));
    auto drawn = context->makeImage();
    int differing = 0;
    for (int y = 0; y < 1024; y += 7) {
        for (int x = 0; x < 1024; x += 3)
            differing += drawn->pixelAt(x + 10, y + 21) != photo->pixelAt(x, y);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(drawn->pixelAt(9, 500), transparent);

    auto icon = checkerboard(40, 30);
    auto iconContext = CGContext::bitmap(60, 50, 2, false);
    iconContext->drawImage(*icon, CGRectMake(5.15, 10.4, 20, 15));
    auto smeared = iconContext->makeImage()->pixelAt(20, 30);
    EXPECT_GT(smeared.r, 40);
    EXPECT_LT(smeared.r, 215);
}

TEST(CGContext, TakenImageKeepsThePixelsAndLaterDrawingGoesNowhere)
{
    auto context = CGContext::bitmap(8, 6, 2, false);
    context->setFillColor({ 1, 0, 0, 1 });
    context->fillRect(CGRectMake(0, 0, 2, 3));
    auto image = context->takeImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 8);
    EXPECT_EQ(image->pixelAt(3, 5), red);
    EXPECT_EQ(image->pixelAt(4, 5), transparent);
    context->setFillColor({ 0, 0, 1, 1 });
    context->fillRect(CGRectMake(0, 0, 4, 3));
    EXPECT_EQ(image->pixelAt(3, 5), red);
    EXPECT_EQ(image->pixelAt(4, 5), transparent);
    // Drawn elsewhere, the image measures its own pixels, not the context's scale.
    auto target = CGContext::bitmap(8, 6, 1, false);
    target->drawImage(*image, CGRectMake(0, 0, 8, 6));
    EXPECT_EQ(target->makeImage()->pixelAt(3, 5), red);
}
