#include "CoreGraphics/CGContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace {

// Fine detail, so any resampling difference between the bands shows.
std::shared_ptr<CGImage> grainyImage(int width, int height)
{
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), { std::uint8_t(x * 37 + y * 11), std::uint8_t(x * y), std::uint8_t((x ^ y) * 5), std::uint8_t(128 + (x + y) % 128) });
    }
    return CGImage::createFromRGBA(width, height, rgba.data(), static_cast<std::size_t>(width) * 4);
}

// Bytes, as stored, that differ by more than the rounding of resampling:
// where a band's samples stay inside the picture, Cairo takes a faster path
// with coarser weights, a few levels apart at most.
constexpr int kResamplingRounding = 3;

int differingBytes(const CGImage& a, const CGImage& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int byte = 0; byte < a.width() * 4; ++byte)
            differing += std::abs(a.data()[y * a.bytesPerRow() + byte] - b.data()[y * b.bytesPerRow() + byte]) > kResamplingRounding;
    }
    return differing;
}

struct Drawing {
    const char* name;
    std::function<void(CGContext&)> draw;
};

// What the context looks like after the drawing, drawn in bands or in one go.
std::shared_ptr<CGImage> drawn(const Drawing& drawing, bool inBands)
{
    auto context = CGContext::bitmap(900, 700, 2, false);
    context->setDrawsInBands(inBands);
    context->setFillColor({ 0.2, 0.4, 0.6, 1 });
    context->fillRect(CGRectMake(0, 0, 450, 350));
    drawing.draw(*context);
    return context->makeImage();
}

class CGContextBands : public testing::TestWithParam<Drawing> {
};

TEST_P(CGContextBands, DrawTheSamePixelsAsOnePass)
{
    auto inBands = drawn(GetParam(), true);
    auto inOneGo = drawn(GetParam(), false);
    ASSERT_TRUE(inBands && inOneGo);
    EXPECT_EQ(differingBytes(*inBands, *inOneGo), 0);
}

const auto picture = grainyImage(640, 480);

INSTANTIATE_TEST_SUITE_P(Drawings, CGContextBands,
    testing::Values(
        Drawing { "WholePixelCopy", [](CGContext& c) { c.drawImage(*picture, CGRectMake(10, 20, 320, 240)); } },
        Drawing { "EnlargedUnderTwoClipsAndAlpha",
            [](CGContext& c) {
                c.setAlpha(0.7);
                c.beginPath();
                c.addPath(CGPath::withRect(CGRectMake(5, 5, 200, 150)));
                c.addPath(CGPath::withRect(CGRectMake(180, 120, 250, 200)));
                c.clip();
                c.drawImage(*picture, CGRectMake(-13.3, 7.7, 470.25, 331.9));
            } },
        Drawing { "ShrunkAndMovedByAFraction",
            [](CGContext& c) {
                c.translateCTM(3.25, 1.5);
                c.scaleCTM(0.8, 0.6);
                c.drawImage(*picture, CGRectMake(0, 0, 520, 520));
            } },
        Drawing { "InsideAGroup",
            [](CGContext& c) {
                c.clipToRect(CGRectMake(30.5, 40.25, 400, 300));
                cairo_push_group(c.cairo());
                c.drawImage(*picture, CGRectMake(0, 0, 450, 350));
                cairo_pop_group_to_source(c.cairo());
                cairo_paint_with_alpha(c.cairo(), 0.5);
            } }),
    [](const testing::TestParamInfo<Drawing>& info) { return info.param.name; });

TEST(CGContextBandRuns, SplitBigAreasOnlyAndKeepCurvedClipsWhole)
{
    auto runsOver = [](CGRect clip, bool curved) {
        auto context = CGContext::bitmap(1000, 1000, 1, false);
        context->beginPath();
        context->addPath(curved ? CGPath::withEllipseInRect(clip) : CGPath::withRect(clip));
        context->clip();
        std::atomic<int> runs { 0 };
        context->drawInBands([&](CGContext&) { ++runs; });
        return runs.load();
    };
    EXPECT_GT(runsOver(CGRectMake(0, 0, 1000, 1000), false), 1);
    EXPECT_EQ(runsOver(CGRectMake(0, 0, 300, 300), false), 1);
    EXPECT_EQ(runsOver(CGRectMake(0, 0, 1000, 1000), true), 1);
}

// Each band fills only its own rows: together they paint the clip once.
TEST(CGContextBandRuns, CoverTheClipExactlyOnce)
{
    auto context = CGContext::bitmap(800, 800, 1, false);
    context->clipToRect(CGRectMake(0, 100, 800, 600));
    context->drawInBands([](CGContext& band) {
        cairo_set_operator(band.cairo(), CAIRO_OPERATOR_ADD);
        band.setFillColor({ 0, 0, 0, 0.25 });
        band.fillRect(CGRectMake(0, 0, 800, 800));
    });
    auto image = context->makeImage();
    EXPECT_EQ(image->pixelAt(400, 99).a, 0);
    EXPECT_EQ(image->pixelAt(400, 100).a, 64);
    EXPECT_EQ(image->pixelAt(10, 450).a, 64);
    EXPECT_EQ(image->pixelAt(799, 699).a, 64);
    EXPECT_EQ(image->pixelAt(400, 700).a, 0);
}

} // namespace
