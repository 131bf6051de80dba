#include "CoreGraphics/CGImage.h"
#include "CoreGraphics/CGPixelMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

bool allTransparent(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::size_t length = std::size_t(cairo_image_surface_get_stride(surface)) * cairo_image_surface_get_height(surface);
    return std::all_of(data, data + length, [](unsigned char byte) { return byte == 0; });
}

// A photo-sized picture's memory serves the next one, cleared.
TEST(CGPixelMemory, ABigSurfacesMemoryServesTheNextOneCleared)
{
    cairo_surface_t* first = CGPixelMemory::createSurface(2000, 1500);
    ASSERT_EQ(cairo_surface_status(first), CAIRO_STATUS_SUCCESS);
    EXPECT_TRUE(allTransparent(first));
    cairo_t* cairo = cairo_create(first);
    cairo_set_source_rgba(cairo, 1, 0.5, 0, 1);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    const unsigned char* memory = cairo_image_surface_get_data(first);
    cairo_surface_destroy(first);

    cairo_surface_t* second = CGPixelMemory::createSurface(1999, 1500);
    ASSERT_EQ(cairo_surface_status(second), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_data(second), memory);
    EXPECT_EQ(cairo_image_surface_get_width(second), 1999);
    EXPECT_TRUE(allTransparent(second));
    cairo_surface_destroy(second);
}

// Kept memory is cleared in the background between uses: whether a surface
// comes before, during or after that clear, it starts transparent.
TEST(CGPixelMemory, KeptMemoryStartsTransparentWhateverTheBackgroundClearHasDone)
{
    for (int round = 0; round < 12; ++round) {
        cairo_surface_t* surface = CGPixelMemory::createSurface(1800, 1200);
        ASSERT_TRUE(allTransparent(surface)) << "round " << round;
        cairo_t* cairo = cairo_create(surface);
        cairo_set_source_rgba(cairo, 0.3, 0.6, 0.9, 1);
        cairo_paint(cairo);
        cairo_destroy(cairo);
        cairo_surface_destroy(surface);
    }
}

TEST(CGPixelMemory, SmallAndImpossibleSizesAreCairosOwn)
{
    cairo_surface_t* small = CGPixelMemory::createSurface(40, 30);
    EXPECT_EQ(cairo_surface_status(small), CAIRO_STATUS_SUCCESS);
    EXPECT_TRUE(allTransparent(small));
    cairo_surface_destroy(small);
    for (auto [width, height] : { std::pair { 40000, 10 }, std::pair { 10, -5 } }) {
        cairo_surface_t* impossible = CGPixelMemory::createSurface(width, height);
        EXPECT_NE(cairo_surface_status(impossible), CAIRO_STATUS_SUCCESS) << width << " x " << height;
        cairo_surface_destroy(impossible);
    }
}

// A copy into kept memory, which is not cleared first, holds exactly the
// copied pixels, transparent ones included.
TEST(CGPixelMemory, ACopyIntoKeptMemoryHoldsExactlyItsPixels)
{
    cairo_surface_t* used = CGPixelMemory::createSurface(1600, 1200);
    cairo_t* cairo = cairo_create(used);
    cairo_set_source_rgba(cairo, 0.2, 0.9, 0.4, 1);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    cairo_surface_destroy(used);

    cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1600, 1200);
    cairo = cairo_create(source);
    cairo_set_source_rgba(cairo, 1, 0, 0, 0.5);
    cairo_rectangle(cairo, 100, 100, 300, 200);
    cairo_fill(cairo);
    cairo_destroy(cairo);
    auto copy = CGImage::fromCairoSurface(source);
    cairo_surface_destroy(source);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pixelAt(0, 0), CGImage::Pixel {});
    EXPECT_EQ(copy->pixelAt(1599, 1199), CGImage::Pixel {});
    EXPECT_EQ(copy->pixelAt(200, 200).a, 128);
}

} // namespace
