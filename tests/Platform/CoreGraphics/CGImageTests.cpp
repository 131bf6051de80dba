#include "CoreGraphics/CGImage.h"

#include "Platform/CoreGraphics/PixelProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace {

std::shared_ptr<CGImage> twoByOne()
{
    // Opaque orange and half-transparent blue, straight alpha.
    std::array<std::uint8_t, 8> rgba { 255, 128, 0, 255, 0, 0, 200, 128 };
    return CGImage::createFromRGBA(2, 1, rgba.data(), 8);
}

TEST(CGImage, StraightAlphaSurvivesPremultipliedStorage)
{
    auto image = twoByOne();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelAt(0, 0), (CGImage::Pixel { 255, 128, 0, 255 }));
    EXPECT_TRUE(PixelProbe::isClose(image->pixelAt(1, 0), { 0, 0, 200, 128 }, 1)) << image->pixelAt(1, 0);
    // Stored premultiplied BGRA: blue 200 at alpha 128 is about 100.
    const std::uint8_t* stored = image->data() + 4;
    EXPECT_NEAR(stored[0], 100, 1);
    EXPECT_EQ(stored[3], 128);
}

TEST(CGImage, OutsideReadsAsTransparent)
{
    auto image = twoByOne();
    EXPECT_EQ(image->pixelAt(-1, 0), CGImage::Pixel {});
    EXPECT_EQ(image->pixelAt(2, 0), CGImage::Pixel {});
    EXPECT_EQ(image->pixelAt(0, 1), CGImage::Pixel {});
}

TEST(CGImage, ImpossibleSizesGiveNoImage)
{
    EXPECT_FALSE(CGImage::create(-1, 4));
    EXPECT_FALSE(CGImage::create(4, 40000));
    EXPECT_FALSE(CGImage::create(2, 2, nullptr, 8));
    auto empty = CGImage::create(0, 0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->width(), 0);
}

TEST(CGImage, SnapshotOfASurfaceDoesNotFollowLaterDrawing)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 1, 0, 0);
    cairo_paint(cairo);
    auto image = CGImage::fromCairoSurface(surface);
    cairo_set_source_rgb(cairo, 0, 1, 0);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    EXPECT_EQ(image->pixelAt(3, 3), (CGImage::Pixel { 255, 0, 0, 255 }));
}

TEST(CGImage, PNGRoundTripAndMissingFile)
{
    auto path = std::filesystem::temp_directory_path() / ("cgimage-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(twoByOne()->writePNG(path));
    auto loaded = CGImage::fromPNGFile(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 2);
    EXPECT_EQ(loaded->pixelAt(0, 0), (CGImage::Pixel { 255, 128, 0, 255 }));
    EXPECT_FALSE(CGImage::fromPNGFile("/nonexistent/picture.png"));
}

} // namespace

TEST(CGImage, InkAndItsBoundsHoldEveryPixelThatIsNotFullyTransparent)
{
    struct Case {
        const char* name;
        std::vector<CGPoint> inked;
        CGRect expected;
    };
    const Case cases[] = {
        { "none", {}, CGRectZero },
        { "one corner pixel", { { 9, 6 } }, CGRectMake(9, 6, 1, 1) },
        { "two far apart", { { 1, 5 }, { 7, 2 } }, CGRectMake(1, 2, 7, 4) },
        { "first and last", { { 0, 0 }, { 9, 6 } }, CGRectMake(0, 0, 10, 7) },
    };
    for (const auto& testCase : cases) {
        std::vector<std::uint8_t> rgba(10 * 7 * 4, 0);
        for (CGPoint point : testCase.inked)
            rgba[(std::size_t(point.y) * 10 + std::size_t(point.x)) * 4 + 3] = 1; // the faintest ink counts
        auto image = CGImage::createFromRGBA(10, 7, rgba.data(), 40);
        EXPECT_EQ(image->hasInk(), !testCase.inked.empty()) << testCase.name;
        EXPECT_EQ(image->inkBounds(), testCase.expected) << testCase.name;
    }
}
