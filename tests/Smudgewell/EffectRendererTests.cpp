#include "CoreGraphics/CGContext.h"
#include "Foundation/NSUserDefaults.h"
#include "QuartzCore/CAShapeLayer.h"
#include "Smudgewell/EffectStrength.h"
#include "Smudgewell/MaskedImageView.h"
#include "Smudgewell/UIViewStyling.h"
#include "Smudgewell/ViewController.h"
#include "Support/HeadlessHarness.h"
#include "Support/TestPhotos.h"
#include "UIKit/UIGraphics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(EffectStrength, FollowsTheIntensityAndThePhotosArea)
{
    struct Case {
        double intensity;
        CGSize photo;
        double base;
        double scaled;
    };
    const Case cases[] = {
        { 0.35, { 1000, 1000 }, 20.5, 20.5 },
        { 0.35, { 4032, 3024 }, 20.5, 71.58 },
        { 0, { 640, 480 }, 3, 1.663 },
        { 1, { 1000, 1000 }, 53, 53 },
        { 0, { 4032, 3024 }, 3, 10.475 },
    };
    for (const auto& testCase : cases) {
        auto strength = EffectStrength::forIntensity(testCase.intensity, testCase.photo);
        EXPECT_DOUBLE_EQ(strength.base, testCase.base);
        EXPECT_NEAR(strength.scaled, testCase.scaled, 0.005) << testCase.photo.width;
    }
}

// The layer's picture drawn upright into a bitmap of its point size, one pixel a point.
std::shared_ptr<CGImage> drawn(const UIImage& image)
{
    UIGraphicsBeginImageContextWithOptions(image.size(), false, 1);
    image.drawInRect(*UIGraphicsGetCurrentContext(), CGRectMake(0, 0, image.size().width, image.size().height));
    auto picture = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return picture ? picture->CGImage() : nullptr;
}

struct EffectRenderer : testing::Test {
    HeadlessHarness harness;
    std::shared_ptr<ViewController> editor;

    void SetUp() override
    {
        harness.launch();
        editor = harness.editor();
    }

    void select(int tool)
    {
        auto buttons = editor->toolButtons();
        for (int index = 0; index < 9; ++index)
            setBorderWidth(*buttons[index], index == tool ? 1 : 0);
    }

    std::shared_ptr<MaskedImageView> applyTool(int tool, const std::shared_ptr<UIImage>& photo, double intensity = 0.35)
    {
        NSUserDefaults::standardUserDefaults()->setDoubleForKey(intensity, "intensityValue");
        select(tool);
        if (editor->imageView->image() != photo)
            harness.loadPhoto(photo);
        editor->applyEffect(photo);
        harness.layout();
        return std::dynamic_pointer_cast<MaskedImageView>(editor->imageView->subviews().back());
    }
};

TEST_F(EffectRenderer, WithoutAPhotoNothingIsStacked)
{
    editor->applyEffect(make<UIImage>());
    EXPECT_TRUE(editor->imageView->subviews().empty());
}

TEST_F(EffectRenderer, EveryCallStacksOneHiddenLayerPinnedOverThePhotoView)
{
    auto photo = TestPhotos::gradient(64, 48);
    auto first = applyTool(0, photo);
    auto second = applyTool(5, photo);
    ASSERT_EQ(editor->imageView->subviews().size(), 2u);
    EXPECT_EQ(editor->imageView->subviews()[0], first);
    EXPECT_EQ(editor->imageView->subviews()[1], second);
    EXPECT_EQ(second->frame(), editor->imageView->bounds());
    EXPECT_EQ(second->contentMode(), UIViewContentMode::ScaleAspectFit);
    EXPECT_FALSE(second->maskImage);
    EXPECT_EQ(second->layer()->mask().get(), static_cast<CALayer*>(second->maskLayer.get()));
    EXPECT_FALSE(second->translatesAutoresizingMaskIntoConstraints());
}

TEST_F(EffectRenderer, EraseAndAnUnmarkedStripHoldTheUnprocessedPhoto)
{
    auto photo = TestPhotos::gradient(64, 48);
    EXPECT_EQ(applyTool(2, photo)->image(), photo);
    EXPECT_EQ(applyTool(-1, photo)->image(), photo);
}

TEST_F(EffectRenderer, DrawFillsBlackWithTheScaledAlphaClampedToAColour)
{
    struct Case {
        int width, height;
        double intensity;
        int alpha;
    };
    const Case cases[] = {
        { 1000, 1000, 0.35, 89 }, // 0.35
        { 4032, 3024, 0.35, 255 }, // 1.37: opaque
        { 640, 480, 0, 0 }, // -0.027: clear
        { 1000, 1000, 1, 255 }, // exactly 1
    };
    for (const auto& testCase : cases) {
        auto photo = TestPhotos::solid(testCase.width, testCase.height, { 1, 1, 1, 1 });
        auto layer = applyTool(1, photo, testCase.intensity);
        ASSERT_TRUE(layer->image());
        EXPECT_EQ(layer->image()->size(), (CGSize { double(testCase.width), double(testCase.height) }));
        UIGraphicsBeginImageContextWithOptions({ 8, 8 }, false, 1);
        layer->image()->drawInRect(*UIGraphicsGetCurrentContext(), CGRectMake(0, 0, 8, 8));
        auto pixel = UIGraphicsGetImageFromCurrentImageContext()->CGImage()->pixelAt(4, 4);
        UIGraphicsEndImageContext();
        EXPECT_NEAR(pixel.a, testCase.alpha, 1) << testCase.width << " at " << testCase.intensity;
        if (pixel.a > 0) {
            EXPECT_EQ(pixel.r, 0);
        }
    }
}

TEST_F(EffectRenderer, VignetteExposureAndMonoIgnoreTheIntensity)
{
    auto photo = TestPhotos::gradient(60, 40);
    for (int tool : { 6, 7, 8 }) {
        auto low = drawn(*applyTool(tool, photo, 0)->image());
        auto high = drawn(*applyTool(tool, photo, 1)->image());
        for (auto point : { CGPoint { 2, 2 }, CGPoint { 30, 20 }, CGPoint { 57, 37 } })
            EXPECT_EQ(low->pixelAt(int(point.x), int(point.y)), high->pixelAt(int(point.x), int(point.y))) << tool;
    }
}

TEST_F(EffectRenderer, AQuarterTurnedPhotosLayersLineUpWithIt)
{
    auto photo = TestPhotos::gradient(60, 40, UIImageOrientation::right, 2);
    EXPECT_EQ(photo->size(), (CGSize { 20, 30 }));
    auto upright = drawn(*photo);
    for (int tool : { 0, 3, 4, 5, 7 }) {
        auto layer = applyTool(tool, photo, 0);
        ASSERT_TRUE(layer->image()) << tool;
        EXPECT_EQ(layer->image()->size(), photo->size()) << tool;
        EXPECT_EQ(layer->image()->imageOrientation(), UIImageOrientation::right) << tool;
        EXPECT_EQ(layer->image()->scale(), 2) << tool;
    }
    // Exposure only brightens: its picture's gradient runs the photo's way.
    auto exposed = drawn(*applyTool(7, photo, 0)->image());
    auto top = exposed->pixelAt(10, 1), bottom = exposed->pixelAt(10, 28);
    auto photoTop = upright->pixelAt(10, 1), photoBottom = upright->pixelAt(10, 28);
    EXPECT_EQ(top.r < bottom.r, photoTop.r < photoBottom.r);
    EXPECT_EQ(top.g < bottom.g, photoTop.g < photoBottom.g);
}

TEST_F(EffectRenderer, BlurPixelateAndHexagonKeepTheEdgeColoursToTheRim)
{
    auto photo = TestPhotos::solid(120, 90, { 0.2, 0.6, 0.9, 1 });
    for (int tool : { 0, 3, 4 }) {
        auto picture = drawn(*applyTool(tool, photo, 1)->image());
        ASSERT_TRUE(picture) << tool;
        EXPECT_EQ(picture->width(), 120);
        for (auto point : { CGPoint { 0, 0 }, CGPoint { 119, 0 }, CGPoint { 0, 89 }, CGPoint { 119, 89 }, CGPoint { 60, 0 }, CGPoint { 60, 45 } }) {
            auto pixel = picture->pixelAt(int(point.x), int(point.y));
            EXPECT_EQ(pixel.a, 255) << tool;
            EXPECT_NEAR(pixel.r, 51, 2) << tool;
            EXPECT_NEAR(pixel.g, 153, 2) << tool;
            EXPECT_NEAR(pixel.b, 230, 2) << tool;
        }
    }
}

TEST_F(EffectRenderer, OnlyPaintedLayersKeepADrawingAndAtScreenResolution)
{
    auto photo = TestPhotos::gradient(4000, 3000);
    auto painted = applyTool(0, photo);
    harness.tap({ 300, 300 });
    std::vector<std::shared_ptr<MaskedImageView>> hidden;
    for (int index = 0; index < 20; ++index)
        hidden.push_back(applyTool(index % 9, photo));
    harness.render();
    EXPECT_TRUE(painted->maskImage);
    EXPECT_TRUE(painted->layer()->holdsDrawing());
    for (const auto& layer : hidden)
        EXPECT_FALSE(layer->layer()->holdsDrawing());
    // The painted layer's picture is computed at the size it is shown at.
    auto drawing = painted->layer()->displayIfNeeded(2);
    EXPECT_EQ(drawing->width(), int(painted->bounds().size.width * 2));
}

} // namespace
