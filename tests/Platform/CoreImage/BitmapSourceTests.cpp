#include "CoreImage/AxisFootprints.h"
#include "CoreImage/BitmapSource.h"
#include "CoreImage/ReducedBitmapCache.h"
#include "LinearImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The bitmap with its edge pixels repeated pad times on every side: what
// an extended source must show, made the plain way.
std::shared_ptr<CGImage> padded(const CGImage& bitmap, int pad)
{
    int width = bitmap.width() + 2 * pad, height = bitmap.height() + 2 * pad;
    std::vector<std::uint8_t> bgra(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int fromX = std::clamp(x - pad, 0, bitmap.width() - 1), fromY = std::clamp(y - pad, 0, bitmap.height() - 1);
            std::copy_n(bitmap.data() + std::size_t(fromY) * bitmap.bytesPerRow() + std::size_t(fromX) * 4, 4, &bgra[(std::size_t(y) * width + x) * 4]);
        }
    }
    return CGImage::create(width, height, bgra.data(), std::size_t(width) * 4);
}

std::vector<Float4> rendered(const BitmapSource& source, const PixelRect& rect, const WorkingSpace& space)
{
    std::vector<Float4> pixels(static_cast<std::size_t>(rect.area()));
    Raster raster(pixels.data(), rect);
    source.render(raster, rect, space);
    return pixels;
}

TEST(AxisFootprints, ExtendedEdgesTakeWhatLiesBeyondThem)
{
    // Bins 0 ..< 4 of one pixel; working pixels three bins wide, from -4.
    AxisFootprints extended(-2, 4, 1.0 / 3, 4.0 / 3, { 0, 1, false, 0, 3, true });
    AxisFootprints plain(-2, 4, 1.0 / 3, 4.0 / 3, { 0, 1, false, 0, 3, false });
    for (long long pixel = -2; pixel < 2; ++pixel) {
        float total = 0, inside = 0;
        for (const auto& share : extended.shares(pixel)) {
            EXPECT_TRUE(share.bin >= 0 && share.bin <= 3);
            total += share.weight;
        }
        for (const auto& share : plain.shares(pixel))
            inside += share.weight;
        EXPECT_NEAR(total, 1, 1e-6) << pixel;
        EXPECT_LT(inside, total + 1e-6) << pixel;
    }
    // Wholly before the first bin: all of it is the first bin's.
    ASSERT_EQ(extended.shares(-2).size(), 1u);
    EXPECT_EQ(extended.shares(-2)[0].bin, 0);
}

// At full resolution and reduced, with the picture's edges on and off the
// working grid, the extended source shows what the padded bitmap shows.
TEST(BitmapSource, ExtendedEdgesShowTheEdgePixelsRepeated)
{
    const int pad = 40;
    auto bitmap = syntheticPhoto(23, 17);
    BitmapSource extended(bitmap, true), reference(padded(*bitmap, pad));
    struct Case {
        const char* name;
        WorkingSpace space;
        PixelRect rect;
    };
    const Case cases[] = {
        { "full resolution, around the picture", { 1, 1, 5, -3 }, { -6, -14, 40, 30 } },
        { "full resolution, beside it only", { 1, 1, 0, 0 }, { -9, 2, -2, 9 } },
        { "a third, edges between pixels", { 1.0 / 3, 1.0 / 3, 0.4, 0.7 }, { -6, -6, 14, 13 } },
        { "a quarter by a half", { 0.25, 0.5, 1, 2 }, { -5, -4, 12, 16 } },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The padded bitmap's origin lies pad source pixels further out.
        WorkingSpace shifted = testCase.space;
        shifted.offsetX -= pad * shifted.scaleX;
        shifted.offsetY -= pad * shifted.scaleY;
        auto got = rendered(extended, testCase.rect, testCase.space), want = rendered(reference, testCase.rect, shifted);
        for (std::size_t index = 0; index < got.size(); ++index) {
            for (int channel = 0; channel < 4; ++channel)
                ASSERT_NEAR(got[index][channel], want[index][channel], 2e-5) << "pixel " << index;
        }
    }
}

// The same bitmap shrunk plainly and extended differs at its sides; the
// kept shrink of one must not serve the other.
TEST(BitmapSource, PlainAndExtendedShrinksAreKeptApart)
{
    ReducedBitmapCache::clear();
    auto bitmap = syntheticPhoto(23, 17);
    const WorkingSpace space { 1.0 / 3, 1.0 / 3, 0.4, 0.7 };
    const PixelRect rect { 0, 0, 8, 6 };
    auto plainFirst = rendered(BitmapSource(bitmap), rect, space);
    auto extended = rendered(BitmapSource(bitmap, true), rect, space);
    auto plainAgain = rendered(BitmapSource(bitmap), rect, space);
    // The corner working pixel is only partly covered: transparent in part when plain, whole when extended.
    EXPECT_LT(plainFirst[0][3], 0.99f);
    EXPECT_NEAR(extended[0][3], 1, 1e-6);
    for (std::size_t index = 0; index < plainFirst.size(); ++index)
        ASSERT_EQ(plainAgain[index][3], plainFirst[index][3]) << index;
}

} // namespace
