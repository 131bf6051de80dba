#include "CoreImage/CIColor.h"
#include "CoreImage/CIVector.h"
#include "CoreImage/RecipeRenderer.h"
#include "FilterTestSupport.h"
#include "Foundation/NSNumber.h"
#include "Platform/CoreGraphics/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

TEST(CIContext, RectangleIsInTheFrameworksSpaceWithYUp)
{
    auto photo = syntheticPhoto(9, 7);
    // Columns 2…6, framework rows 1…3: bitmap rows 3…5.
    auto part = CIContext::context()->createCGImage(make<CIImage>(photo), CGRectMake(2, 1, 5, 3));
    ASSERT_TRUE(part);
    ASSERT_EQ(part->width(), 5);
    ASSERT_EQ(part->height(), 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(part->pixelAt(x, y), photo->pixelAt(x + 2, y + 3)) << x << ", " << y;
    }
}

TEST(CIContext, OutsideTheExtentIsTransparent)
{
    auto photo = syntheticPhoto(9, 7);
    auto larger = CIContext::context()->createCGImage(make<CIImage>(photo), CGRectMake(-2, -1, 13, 9));
    ASSERT_TRUE(larger);
    EXPECT_EQ(PixelProbe::countPixels(*larger), 63);
    EXPECT_EQ(larger->pixelAt(2, 1), photo->pixelAt(0, 0));
    auto empty = CIContext::context()->createCGImage(make<CIImage>(nullptr), CGRectMake(0, 0, 3, 3));
    ASSERT_TRUE(empty);
    EXPECT_EQ(PixelProbe::countPixels(*empty), 0);
}

TEST(CIContext, ColourImagesAreInfiniteAndCropToTheirRectangle)
{
    auto grey = CIImage::imageWithColor(CIColor::colorWithRed(0.7, 0.7, 0.7));
    ASSERT_TRUE(grey);
    EXPECT_TRUE(CGRectIsInfinite(grey->extent()));
    EXPECT_FALSE(CIImage::imageWithColor(nullptr));
    auto cropped = grey->imageByCroppingToRect(CGRectMake(10, 20, 4, 3));
    EXPECT_EQ(cropped->extent(), CGRectMake(10, 20, 4, 3));
    auto rendered = CIContext::context()->createCGImage(cropped, CGRectMake(9, 20, 6, 3));
    ASSERT_TRUE(rendered);
    EXPECT_TRUE(PixelProbe::isClose(rendered->pixelAt(1, 0), { 179, 179, 179, 255 }, 1)) << rendered->pixelAt(1, 0);
    EXPECT_EQ(rendered->pixelAt(0, 0).a, 0);
    EXPECT_EQ(rendered->pixelAt(5, 2).a, 0);
}

TEST(CIContext, ImpossibleRequestsGiveNoImage)
{
    auto context = CIContext::context();
    auto photo = make<CIImage>(syntheticPhoto(9, 7));
    EXPECT_FALSE(context->createCGImage(nullptr, CGRectMake(0, 0, 4, 4)));
    EXPECT_FALSE(context->createCGImage(photo, CGRectZero));
    EXPECT_FALSE(context->createCGImage(photo, CGRectMake(0, 0, NAN, 4)));
    EXPECT_FALSE(context->createCGImage(photo, CGRectInfinite));
    EXPECT_FALSE(context->createCGImage(clampedToExtent(photo), clampedToExtent(photo)->extent()));
    EXPECT_FALSE(context->render(photo, CGRectMake(0, 0, 9, 7), { 1e6, 1e6 }));
    EXPECT_FALSE(context->render(photo, CGRectMake(0, 0, 9, 7), { 0, 7 }));
}

// Seen through so wide a blur, the clamped picture is its four quarters of
// the plane, each the colour of a corner: every pixel is their mean.
TEST(CIContext, ABlurFarWiderThanThePictureGivesTheMeanOfItsCorners)
{
    auto bitmap = syntheticPhoto(9, 7);
    auto blurred = applyFilter("CIGaussianBlur", clampedToExtent(make<CIImage>(bitmap)), { { kCIInputRadiusKey, NSNumber::numberWithDouble(1e7) } });
    auto rendered = CIContext::context()->createCGImage(blurred, CGRectMake(0, 0, 9, 7));
    ASSERT_TRUE(rendered);
    LinearImage source = LinearImage::fromBitmap(*bitmap), expected(9, 7);
    for (auto& pixel : expected.pixels) {
        for (int channel = 0; channel < 4; ++channel)
            pixel[channel] = (source.at(0, 0)[channel] + source.at(8, 0)[channel] + source.at(0, 6)[channel] + source.at(8, 6)[channel]) / 4;
    }
    EXPECT_LE(largestDifference(*rendered, expected), 1);
}

TEST(CIContext, AbsurdParametersNeitherCrashNorHang)
{
    auto photo = make<CIImage>(syntheticPhoto(9, 7));
    auto clamped = clampedToExtent(photo);
    auto number = [](double value) { return NSNumber::numberWithDouble(value); };
    const std::pair<const char*, std::map<std::string, id>> recipes[] = {
        { "CIPixellate", { { kCIInputScaleKey, number(1e300) }, { kCIInputCenterKey, CIVector::vectorWithXY(1e300, -1e300) } } },
        { "CIHexagonalPixellate", { { kCIInputScaleKey, number(1e9) }, { kCIInputCenterKey, CIVector::vectorWithXY(-1e300, 1e300) } } },
        { "CIPixellate", { { kCIInputScaleKey, number(-5) } } },
        { "CIGaussianBlur", { { kCIInputRadiusKey, number(1e300) } } },
        { "CIExposureAdjust", { { kCIInputEVKey, number(1e300) } } },
        { "CIVignette", { { kCIInputIntensityKey, number(1e300) }, { kCIInputRadiusKey, number(-1e300) } } },
    };
    auto context = CIContext::context();
    for (const auto& [name, values] : recipes) {
        SCOPED_TRACE(name);
        auto filtered = applyFilter(name, clamped, values)->imageByCroppingToRect(photo->extent());
        // Either a picture or none; what matters is getting here.
        context->createCGImage(filtered, photo->extent());
        context->render(filtered, CGRectMake(-1e9, -1e9, 2e9, 2e9), { 16, 16 });
        EXPECT_FALSE(context->render(filtered, CGRectMake(1e300, 0, 16, 16), { 16, 16 }));
        EXPECT_FALSE(context->render(filtered, CGRectMake(0, 0, 1e300, 1e300), { 16, 16 }));
    }
    // Eight-pixel cells seen from so far that a pixel covers billions of them.
    auto tiny = applyFilter("CIPixellate", clamped)->imageByCroppingToRect(CGRectMake(0, 0, 4e9, 4e9));
    EXPECT_TRUE(context->render(tiny, tiny->extent(), { 4, 4 }));
}

TEST(CIContext, StripsAndPartsJoinWithoutSeams)
{
    // The same blur in one piece, in strips a few rows tall, and a part of
    // it alone; a narrow blur and one wide enough to run on coarse cells.
    auto photo = syntheticPhoto(60, 200);
    auto source = make<CIImage>(photo);
    for (double radius : { 4.0, 40.0 }) {
        SCOPED_TRACE(testing::Message() << "radius " << radius);
        auto blurred = applyFilter("CIHexagonalPixellate",
            applyFilter("CIGaussianBlur", clampedToExtent(source), { { kCIInputRadiusKey, NSNumber::numberWithDouble(radius) } }),
            { { kCIInputScaleKey, NSNumber::numberWithDouble(9) } })
                           ->imageByCroppingToRect(source->extent());
        ScratchBuffers scratch;
        auto whole = RecipeRenderer(scratch).render(*blurred, source->extent(), 60, 200);
        auto strips = RecipeRenderer(scratch, 6000).render(*blurred, source->extent(), 60, 200);
        auto part = RecipeRenderer(scratch).render(*blurred, CGRectMake(13, 41, 30, 90), 30, 90);
        ASSERT_TRUE(whole && strips && part);
        EXPECT_LE(largestDifference(*strips, LinearImage::fromBitmap(*whole)), 0.5);
        // Bitmap rows go down: the part's top row is the whole's row 200 − 131.
        EXPECT_LE(largestDifference(*part, LinearImage::fromBitmap(*whole).cropped(13, 200 - 131, 30, 90)), 0.5);
    }
}

TEST(CIContext, StripsSideBySideMatchOnePiece)
{
    // Thin margins: strips small enough for a core's cache, computed at once.
    auto photo = syntheticPhoto(90, 300);
    auto source = make<CIImage>(photo);
    auto recipe = applyFilter("CISepiaTone",
        applyFilter("CIHexagonalPixellate", clampedToExtent(source), { { kCIInputScaleKey, NSNumber::numberWithDouble(9) } })
            ->imageByCroppingToRect(source->extent()));
    ScratchBuffers scratch;
    auto onePiece = RecipeRenderer(scratch, RecipeRenderer::defaultStripPixels, 0).render(*recipe, source->extent(), 90, 300);
    auto sideBySide = RecipeRenderer(scratch, RecipeRenderer::defaultStripPixels, 12000).render(*recipe, source->extent(), 90, 300);
    ASSERT_TRUE(onePiece && sideBySide);
    EXPECT_EQ(largestDifference(*sideBySide, LinearImage::fromBitmap(*onePiece)), 0);
}

} // namespace
