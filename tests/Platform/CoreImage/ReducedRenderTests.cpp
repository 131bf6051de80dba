#include "FilterTestSupport.h"
#include "Foundation/NSNumber.h"
#include "Platform/CoreGraphics/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

id number(double value)
{
    return NSNumber::numberWithDouble(value);
}

// A box filter in linear light: each output pixel the area-weighted mean of
// the source pixels its footprint covers.
LinearImage boxDownscale(const LinearImage& source, int width, int height)
{
    auto downscaleAxis = [](int sourceLength, int length, const std::function<void(int out, int in, double weight)>& add) {
        double factor = double(sourceLength) / length;
        for (int out = 0; out < length; ++out) {
            double start = out * factor, end = (out + 1) * factor;
            for (int in = int(start); in < sourceLength && in < end; ++in)
                add(out, in, (std::min(end, in + 1.0) - std::max(start, double(in))) / factor);
        }
    };
    LinearImage rows(width, source.height), result(width, height);
    for (int y = 0; y < source.height; ++y) {
        downscaleAxis(source.width, width, [&](int out, int in, double weight) {
            for (int c = 0; c < 4; ++c)
                rows.at(out, y)[c] += weight * source.at(in, y)[c];
        });
    }
    for (int x = 0; x < width; ++x) {
        downscaleAxis(source.height, height, [&](int out, int in, double weight) {
            for (int c = 0; c < 4; ++c)
                result.at(x, out)[c] += weight * rows.at(x, in)[c];
        });
    }
    return result;
}

struct Differences {
    double mean = 0, largest = 0;
    // The share of channels off by more than 8 levels.
    double farOff = 0;
};

Differences differences(const CGImage& rendered, const LinearImage& expected)
{
    Differences found;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            auto want = LinearImage::encode(expected.at(x, y));
            auto got = LinearImage::stored(rendered, x, y);
            for (int c = 0; c < 3; ++c) {
                double difference = std::fabs(got[c] - want[c]);
                found.mean += difference;
                found.largest = std::max(found.largest, difference);
                found.farOff += difference > 8;
            }
        }
    }
    found.mean /= 3.0 * expected.width * expected.height;
    found.farOff /= 3.0 * expected.width * expected.height;
    return found;
}

struct Filter {
    const char* name;
    std::map<std::string, id> values;
};

struct ReducedCase {
    const char* title;
    std::vector<Filter> filters; // applied in turn
    bool clamped;
    // Largest single difference allowed, in levels. Where a pixel's footprint
    // straddles a hard edge, a filter that is not linear in the light
    // (clipping at white, the overlay's bend, a hexagon border) gives the
    // mean of its results in one and its result of the mean in the other.
    double largestAllowed;
};

// The editor's case, 4032 × 3024 shown at 1024 × 768, at half the size in
// both (the same reduction, 3.94×) to keep the test quick.
TEST(ReducedRender, LooksLikeTheFullRenderShrunk)
{
    const int width = 2016, height = 1512, shownWidth = 512, shownHeight = 384;
    const ReducedCase cases[] = {
        { "wide blur", { { "CIGaussianBlur", { { kCIInputRadiusKey, number(35.8) } } } }, true, 4 },
        { "narrow blur", { { "CIGaussianBlur", { { kCIInputRadiusKey, number(3) } } } }, true, 10 },
        { "pixellate", { { "CIPixellate", { { kCIInputScaleKey, number(20) } } } }, true, 2 },
        { "hexagons", { { "CIHexagonalPixellate", { { kCIInputScaleKey, number(20) } } } }, true, 40 },
        // Cells over a blur sample the shrunk blur: full-resolution rows would cost more than the whole.
        { "blurred cells",
            { { "CIGaussianBlur", { { kCIInputRadiusKey, number(12) } } }, { "CIPixellate", { { kCIInputScaleKey, number(20) } } } }, true,
            4 },
        { "sepia", { { "CISepiaTone", {} } }, false, 30 },
        { "vignette", { { "CIVignette", { { kCIInputIntensityKey, number(3) } } } }, false, 2 },
        { "exposure", { { "CIExposureAdjust", { { kCIInputEVKey, number(0.5) } } } }, false, 40 },
        { "monochrome", { { "CIColorMonochrome", {} } }, false, 100 },
    };
    auto photo = syntheticPhoto(width, height);
    auto source = make<CIImage>(photo);
    auto context = CIContext::context();
    for (const auto& reducedCase : cases) {
        SCOPED_TRACE(reducedCase.title);
        auto filtered = reducedCase.clamped ? clampedToExtent(source) : source;
        for (const auto& filter : reducedCase.filters)
            filtered = applyFilter(filter.name, filtered, filter.values);
        auto recipe = filtered->imageByCroppingToRect(source->extent());
        auto full = context->createCGImage(recipe, source->extent());
        auto reduced = context->render(recipe, source->extent(), { double(shownWidth), double(shownHeight) });
        ASSERT_TRUE(full && reduced);
        ASSERT_EQ(reduced->width(), shownWidth);
        ASSERT_EQ(reduced->height(), shownHeight);
        Differences found = differences(*reduced, boxDownscale(LinearImage::fromBitmap(*full), shownWidth, shownHeight));
        RecordProperty(std::string(reducedCase.title) + " mean", std::to_string(found.mean));
        RecordProperty(std::string(reducedCase.title) + " largest", std::to_string(found.largest));
        EXPECT_LT(found.mean, 2);
        EXPECT_LT(found.farOff, 0.005);
        EXPECT_LE(found.largest, reducedCase.largestAllowed);
    }
}

// Every layer shrinks the same photo: the shrunk photo is kept, and what a
// later render reads from it is what shrinking afresh gives. A small part,
// shrunk afresh, is the reference; a photo of the same size with other
// pixels must not be served the kept one.
TEST(ReducedRender, KeptShrunkPhotoGivesWhatShrinkingAfreshGives)
{
    auto context = CIContext::context();
    auto blurred = [](const std::shared_ptr<CGImage>& photo) {
        auto source = make<CIImage>(photo);
        return applyFilter("CIGaussianBlur", clampedToExtent(source), { { kCIInputRadiusKey, number(9) } })->imageByCroppingToRect(source->extent());
    };
    auto photo = syntheticPhoto(640, 480);
    auto recipe = blurred(photo);
    // A quarter of the size: each shown pixel is 4 × 4 of the photo's.
    auto whole = context->render(recipe, recipe->extent(), { 160, 120 });
    auto again = context->render(recipe, recipe->extent(), { 160, 120 });
    auto part = context->render(recipe, CGRectMake(200, 120, 120, 80), { 30, 20 });
    ASSERT_TRUE(whole && again && part);
    int differing = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            // The part's top row is the rectangle's top: 120 + 80 = 200 up, row (480 - 200) / 4 = 70 down.
            differing += !PixelProbe::isClose(part->pixelAt(x, y), whole->pixelAt(50 + x, 70 + y), 1);
            differing += again->pixelAt(50 + x, 70 + y) != whole->pixelAt(50 + x, 70 + y);
        }
    }
    EXPECT_EQ(differing, 0);

    std::vector<std::uint8_t> green;
    for (int index = 0; index < 640 * 480; ++index)
        green.insert(green.end(), { 10, 200, 30, 255 });
    auto other = context->render(blurred(CGImage::createFromRGBA(640, 480, green.data(), 640 * 4)), recipe->extent(), { 160, 120 });
    ASSERT_TRUE(other);
    EXPECT_TRUE(PixelProbe::isClose(other->pixelAt(80, 60), { 10, 200, 30, 255 }, 1)) << other->pixelAt(80, 60);
}

} // namespace
