#include "QuartzCore/CAOpaqueCore.h"

#include "CoreGraphics/CGContext.h"

#include <gtest/gtest.h>

namespace {

// A drawing made as the renderer makes a layer's: a group pushed on a
// context of some scale, under some transform, holding an opaque rectangle.
struct Drawing {
    std::shared_ptr<CGContext> context;
    cairo_pattern_t* pattern = nullptr;

    Drawing(CGFloat scale, CGAffineTransform transform, CGRect opaque, bool holeInTheMiddle = false)
        : context(CGContext::bitmap(static_cast<int>(200 * scale), static_cast<int>(200 * scale), scale, false))
    {
        context->clipToRect(CGRectMake(10, 10, 150, 150));
        context->concatCTM(transform);
        cairo_push_group(context->cairo());
        context->setFillColor({ 0.2, 0.4, 0.6, 1 });
        context->fillRect(opaque);
        if (holeInTheMiddle)
            context->clearRect(CGRectMake(CGRectGetMidX(opaque) - 1, CGRectGetMidY(opaque) - 1, 2, 2));
        pattern = cairo_pop_group(context->cairo());
    }
    ~Drawing() { cairo_pattern_destroy(pattern); }
};

void expectNear(CGRect actual, CGRect expected, CGFloat tolerance)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

} // namespace

TEST(CAOpaqueCore, IsTheOpaqueRectangleInUserSpaceAPixelIn)
{
    struct Case {
        CGFloat scale;
        CGAffineTransform transform;
    };
    const Case cases[] = {
        { 1, CGAffineTransformIdentity },
        { 2, CGAffineTransformMakeTranslation(7, 3) },
        { 3, CGAffineTransformMakeScale(0.5, 0.5) },
    };
    const CGRect opaque = CGRectMake(40, 30, 60, 50);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.scale);
        Drawing drawing(testCase.scale, testCase.transform, opaque);
        auto core = CAOpaqueCore::of(drawing.pattern, CGRectMake(20, 20, 100, 80));
        ASSERT_TRUE(core);
        // One pixel in on every side, in user units.
        CGFloat pixel = 1 / (testCase.scale * testCase.transform.a);
        expectNear(*core, CGRectInset(opaque, pixel, pixel), 1e-9);
    }
}

TEST(CAOpaqueCore, NoneWhereTheCentreShowsThroughOrTheDrawingIsTurned)
{
    const CGRect opaque = CGRectMake(40, 30, 60, 50);
    Drawing holed(2, CGAffineTransformIdentity, opaque, true);
    EXPECT_FALSE(CAOpaqueCore::of(holed.pattern, opaque));
    Drawing turned(2, CGAffineTransformMakeRotation(0.3), opaque);
    EXPECT_FALSE(CAOpaqueCore::of(turned.pattern, opaque));
    Drawing elsewhere(2, CGAffineTransformIdentity, opaque);
    EXPECT_FALSE(CAOpaqueCore::of(elsewhere.pattern, CGRectMake(120, 100, 20, 20)));
}
