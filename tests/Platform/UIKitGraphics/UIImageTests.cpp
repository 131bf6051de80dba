#include "UIKit/Graphics/UIImage.h"

#include "CoreImage/CIColor.h"
#include "CoreImage/CIContext.h"
#include "CoreImage/CIFilter.h"
#include "Foundation/NSBundle.h"
#include "Foundation/NSNumber.h"
#include "Platform/CoreGraphics/PixelProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Pixel = CGImage::Pixel;
const Pixel red { 255, 0, 0, 255 };
const Pixel green { 0, 255, 0, 255 };
const Pixel blue { 0, 0, 255, 255 };

// Three blocks wide, two high, each block×block pixels: red, green, blue on
// top, blue below; so every turn and mirror puts red and green elsewhere.
std::shared_ptr<CGImage> markedImage(int block)
{
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 2 * block; ++y) {
        for (int x = 0; x < 3 * block; ++x) {
            Pixel pixel = y < block && x < block ? red : y < block && x < 2 * block ? green : blue;
            rgba.insert(rgba.end(), { pixel.r, pixel.g, pixel.b, pixel.a });
        }
    }
    return CGImage::createFromRGBA(3 * block, 2 * block, rgba.data(), static_cast<std::size_t>(3 * block) * 4);
}

TEST(UIImage, EmptyImageHasNoSizeAndDrawsNothing)
{
    auto image = make<UIImage>();
    EXPECT_EQ(image->size(), CGSizeZero);
    EXPECT_FALSE(image->CGImage());
    EXPECT_EQ(image->scale(), 1);
    auto context = CGContext::bitmap(4, 4, 1, false);
    image->drawInRect(*context, CGRectMake(0, 0, 4, 4));
    EXPECT_EQ(PixelProbe::countPixels(*context->makeImage()), 0);
}

struct OrientationCase {
    UIImageOrientation orientation;
    CGSize size;
    // Blocks of the upright picture, in block units.
    CGPoint redBlock, greenBlock;
};

TEST(UIImage, OrientationTurnsSizeAndPictureUpright)
{
    const OrientationCase cases[] = {
        { UIImageOrientation::up, { 30, 20 }, { 0, 0 }, { 1, 0 } },
        { UIImageOrientation::down, { 30, 20 }, { 2, 1 }, { 1, 1 } },
        { UIImageOrientation::left, { 20, 30 }, { 0, 2 }, { 0, 1 } },
        { UIImageOrientation::right, { 20, 30 }, { 1, 0 }, { 1, 1 } },
        { UIImageOrientation::upMirrored, { 30, 20 }, { 2, 0 }, { 1, 0 } },
        { UIImageOrientation::downMirrored, { 30, 20 }, { 0, 1 }, { 1, 1 } },
        { UIImageOrientation::leftMirrored, { 20, 30 }, { 0, 0 }, { 0, 1 } },
        { UIImageOrientation::rightMirrored, { 20, 30 }, { 1, 2 }, { 1, 1 } },
    };
    // 60 × 40 pixels at scale 2: blocks of 10 points.
    auto bitmap = markedImage(20);
    for (const auto& orientationCase : cases) {
        SCOPED_TRACE(static_cast<int>(orientationCase.orientation));
        auto image = UIImage::imageWithCGImage(bitmap, 2, orientationCase.orientation);
        EXPECT_EQ(image->size(), orientationCase.size);
        EXPECT_EQ(static_cast<int>(image->imageOrientation()), static_cast<int>(orientationCase.orientation));
        auto context = CGContext::bitmap(30, 30, 1, false);
        image->drawAtPoint(*context, { 0, 0 });
        auto drawn = context->makeImage();
        auto centre = [](CGPoint block) { return CGPoint { block.x * 10 + 5, block.y * 10 + 5 }; };
        CGPoint redAt = centre(orientationCase.redBlock), greenAt = centre(orientationCase.greenBlock);
        EXPECT_EQ(drawn->pixelAt(int(redAt.x), int(redAt.y)), red);
        EXPECT_EQ(drawn->pixelAt(int(greenAt.x), int(greenAt.y)), green);
        EXPECT_EQ(PixelProbe::countPixels(*drawn), 600);
    }
}

TEST(UIImage, RawValuesAreThePlatforms)
{
    EXPECT_EQ(static_cast<int>(UIImageOrientation::right), 3);
    EXPECT_EQ(static_cast<int>(UIImageOrientation::leftMirrored), 6);
    EXPECT_EQ(static_cast<int>(UIImageRenderingMode::alwaysTemplate), 2);
    EXPECT_EQ(static_cast<int>(UIImageSymbolWeight::black), 9);
}

TEST(UIImage, RenderingModeVariantsShareTheBitmap)
{
    auto image = UIImage::imageWithCGImage(markedImage(1), 1, UIImageOrientation::down);
    EXPECT_EQ(image->renderingMode(), UIImageRenderingMode::automatic);
    EXPECT_FALSE(image->isTemplate());
    auto templated = image->imageWithRenderingMode(UIImageRenderingMode::alwaysTemplate);
    EXPECT_EQ(templated->renderingMode(), UIImageRenderingMode::alwaysTemplate);
    EXPECT_TRUE(templated->isTemplate());
    EXPECT_EQ(templated->CGImage(), image->CGImage());
    EXPECT_EQ(templated->imageOrientation(), UIImageOrientation::down);
    EXPECT_EQ(image->renderingMode(), UIImageRenderingMode::automatic);
}

TEST(UIImage, SystemSymbolsAreTemplatesOfTheConfiguredSize)
{
    auto gear = UIImage::systemImageNamed("gear");
    ASSERT_TRUE(gear);
    EXPECT_TRUE(gear->isSymbolImage());
    EXPECT_EQ(gear->renderingMode(), UIImageRenderingMode::alwaysTemplate);
    EXPECT_TRUE(gear->imageWithRenderingMode(UIImageRenderingMode::automatic)->isTemplate());
    EXPECT_FALSE(gear->imageWithRenderingMode(UIImageRenderingMode::alwaysOriginal)->isTemplate());
    EXPECT_EQ(gear->size(), (CGSize { 17, 17 }));
    EXPECT_GT(PixelProbe::countPixels(*gear->CGImage(), 128), 100);

    auto large = UIImage::systemImageNamed("gear", UIImageSymbolConfiguration::configurationWithPointSize(30));
    auto largeBold = UIImage::systemImageNamed("gear", UIImageSymbolConfiguration::configurationWithPointSize(30, UIImageSymbolWeight::bold));
    EXPECT_EQ(large->size(), (CGSize { 30, 30 }));
    EXPECT_GT(PixelProbe::countPixels(*largeBold->CGImage(), 128), PixelProbe::countPixels(*large->CGImage(), 128));
    EXPECT_FALSE(UIImage::systemImageNamed("no.such.symbol"));
}

TEST(UIImage, TemplateDrawingPaintsTheTintThroughAlpha)
{
    auto plus = UIImage::systemImageNamed("plus", UIImageSymbolConfiguration::configurationWithPointSize(20));
    auto context = CGContext::bitmap(40, 40, 2, false);
    plus->drawTemplateInRect(*context, CGRectMake(0, 0, 20, 20), { 0, 0, 1, 1 });
    auto drawn = context->makeImage();
    EXPECT_EQ(drawn->pixelAt(20, 20), blue);
    EXPECT_EQ(drawn->pixelAt(2, 2), Pixel {});
}

TEST(UIImage, RecipeWithAQuarterTurnDrawsUprightWithItsSizeSwapped)
{
    // The same turned picture as a bitmap image and as a recipe over it.
    auto bitmap = markedImage(20);
    auto exposure = CIFilter::filterWithName("CIExposureAdjust");
    exposure->setValueForKey(make<CIImage>(bitmap), kCIInputImageKey);
    exposure->setValueForKey(NSNumber::numberWithDouble(0.0001), kCIInputEVKey);
    for (auto orientation : { UIImageOrientation::right, UIImageOrientation::left }) {
        SCOPED_TRACE(static_cast<int>(orientation));
        auto recipe = UIImage::imageWithCIImage(exposure->outputImage(), 2, orientation);
        auto reference = UIImage::imageWithCGImage(bitmap, 2, orientation);
        EXPECT_EQ(recipe->size(), (CGSize { 20, 30 }));
        EXPECT_FALSE(recipe->CGImage());
        EXPECT_TRUE(recipe->CIImage());
        auto drawn = CGContext::bitmap(60, 60, 2, false), expected = CGContext::bitmap(60, 60, 2, false);
        recipe->drawAtPoint(*drawn, { 0, 0 });
        reference->drawAtPoint(*expected, { 0, 0 });
        auto got = drawn->makeImage(), want = expected->makeImage();
        for (int y = 5; y < 60; y += 10) {
            for (int x = 5; x < 60; x += 10)
                EXPECT_TRUE(PixelProbe::isClose(got->pixelAt(x, y), want->pixelAt(x, y), 1)) << x << ", " << y << ": " << got->pixelAt(x, y);
        }
    }
}

TEST(UIImage, RecipeIsComputedAtTheResolutionDrawn)
{
    // 40000 × 30000 pixels cannot be computed whole; drawn at 80 × 60 pixels it is cheap.
    auto grey = CIImage::imageWithColor(CIColor::colorWithRed(0.5, 0.5, 0.5))->imageByCroppingToRect(CGRectMake(0, 0, 40000, 30000));
    EXPECT_FALSE(CIContext::context()->createCGImage(grey, grey->extent()));
    auto image = UIImage::imageWithCIImage(grey, 1000);
    EXPECT_EQ(image->size(), (CGSize { 40, 30 }));
    auto context = CGContext::bitmap(80, 60, 2, false);
    image->drawInRect(*context, CGRectMake(0, 0, 40, 30));
    auto drawn = context->makeImage();
    EXPECT_TRUE(PixelProbe::isClose(drawn->pixelAt(40, 30), { 128, 128, 128, 255 }, 1)) << drawn->pixelAt(40, 30);
    EXPECT_EQ(PixelProbe::countPixels(*drawn), 80 * 60);
}

TEST(UIImage, RecipeWithoutBoundsDrawsNothing)
{
    auto everywhere = UIImage::imageWithCIImage(CIImage::imageWithColor(CIColor::colorWithRed(1, 0, 0)));
    EXPECT_EQ(everywhere->size(), CGSizeZero);
    auto context = CGContext::bitmap(8, 8, 1, false);
    everywhere->drawInRect(*context, CGRectMake(0, 0, 8, 8));
    EXPECT_EQ(PixelProbe::countPixels(*context->makeImage()), 0);
}

TEST(UIImage, CIImageOfABitmapImageIsItsStoredPixels)
{
    auto turned = UIImage::imageWithCGImage(markedImage(2), 2, UIImageOrientation::right);
    auto recipe = CIImageFromUIImage(*turned);
    ASSERT_TRUE(recipe);
    EXPECT_EQ(recipe->extent(), CGRectMake(0, 0, 6, 4));
    EXPECT_FALSE(turned->CIImage());
    EXPECT_FALSE(CIImageFromUIImage(UIImage()));
    EXPECT_FALSE(CIImageFromUIImage(*UIImage::imageWithCIImage(recipe)));
    auto stored = CIContext::context()->createCGImage(recipe, recipe->extent());
    EXPECT_EQ(stored->pixelAt(0, 0), red);
    EXPECT_EQ(stored->pixelAt(5, 3), blue);
}

class UIImageAssets : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / ("uiimage-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder / "Assets");
        NSBundle::setMainBundleResourcePath(m_folder.string());
    }
    void TearDown() override
    {
        NSBundle::setMainBundleResourcePath("");
        std::filesystem::remove_all(m_folder);
    }
    void writeAsset(const std::string& file, int width)
    {
        ASSERT_TRUE(markedImage(width / 3)->writePNG((m_folder / "Assets" / file).string()));
    }
    std::filesystem::path m_folder;
};

TEST_F(UIImageAssets, PrefersTheSharpestVariant)
{
    writeAsset("Brush.png", 3);
    writeAsset("Brush@2x.png", 6);
    writeAsset("Pencil.png", 3);
    writeAsset("Eraser@3x.png", 9);
    writeAsset("Eraser@2x.png", 6);
    auto brush = UIImage::imageNamed("Brush");
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush->scale(), 2);
    EXPECT_EQ(brush->size(), (CGSize { 3, 2 }));
    EXPECT_EQ(UIImage::imageNamed("Pencil")->scale(), 1);
    EXPECT_EQ(UIImage::imageNamed("Eraser.png")->scale(), 3);
    EXPECT_EQ(UIImage::imageNamed("Brush"), brush) << "held images are shared";
}

TEST_F(UIImageAssets, MissingOrBrokenAssetsGiveNothing)
{
    std::ofstream(m_folder / "Assets" / "Broken.png") << "not a png";
    EXPECT_FALSE(UIImage::imageNamed("Missing"));
    EXPECT_FALSE(UIImage::imageNamed("Broken"));
    EXPECT_FALSE(UIImage::imageNamed(""));
}

} // namespace

namespace {

// A photo drawn at a quarter of its size is drawn from a shrunk copy; what
// it shows is still the photo: each pixel the average of those it covers.
TEST(UIImageShrunkDrawing, ShowsThePhotoAveragedDown)
{
    std::vector<std::uint8_t> rgba(400 * 300 * 4);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            auto* pixel = &rgba[(y * 400 + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(x * 255 / 399);
            pixel[1] = (x / 2 + y / 2) % 2 ? 255 : 0;
            pixel[2] = 64;
            pixel[3] = 255;
        }
    }
    auto photo = make<UIImage>(CGImage::createFromRGBA(400, 300, rgba.data(), 400 * 4));
    auto context = CGContext::bitmap(100, 75, 1, false);
    photo->drawInRect(*context, CGRectMake(0, 0, 100, 75));
    auto drawn = context->makeImage();
    for (int x : { 5, 50, 94 }) {
        auto pixel = drawn->pixelAt(x, 37);
        EXPECT_NEAR(pixel.r, (4 * x + 1.5) * 255 / 399, 4) << x;
        // A fine checker of black and white averages to the middle grey of light: 188 in sRGB.
        EXPECT_NEAR(pixel.g, 188, 3) << x;
        EXPECT_NEAR(pixel.b, 64, 2);
        EXPECT_EQ(pixel.a, 255);
    }
}

} // namespace

namespace {

std::shared_ptr<CGImage> noise(int width, int height)
{
    std::vector<std::uint8_t> rgba;
    unsigned state = 12345;
    for (int index = 0; index < width * height; ++index) {
        state = state * 1103515245 + 12345;
        rgba.insert(rgba.end(), { std::uint8_t(state >> 16), std::uint8_t(state >> 8), std::uint8_t(state >> 24), 255 });
    }
    return CGImage::createFromRGBA(width, height, rgba.data(), static_cast<std::size_t>(width) * 4);
}

std::shared_ptr<CIImage> filtered(const std::shared_ptr<CGImage>& bitmap, const char* name, const char* key, double value)
{
    auto source = make<CIImage>(bitmap);
    auto filter = CIFilter::filterWithName(name);
    filter->setValueForKey(source, kCIInputImageKey);
    filter->setValueForKey(NSNumber::numberWithDouble(value), key);
    return filter->outputImage()->imageByCroppingToRect(source->extent());
}

} // namespace

// A brush stroke's layer shows its picture through a small clip; only that
// part is computed, and it must be the same pixels the whole would show.
TEST(UIImage, RecipeUnderASmallClipShowsThereWhatTheWholeShows)
{
    auto bitmap = noise(120, 90);
    struct Case {
        const char* name;
        std::shared_ptr<CIImage> recipe;
        UIImageOrientation orientation;
    };
    const Case cases[] = {
        { "blur", filtered(bitmap, "CIGaussianBlur", kCIInputRadiusKey, 6), UIImageOrientation::up },
        { "pixellate", filtered(bitmap, "CIPixellate", kCIInputScaleKey, 7), UIImageOrientation::up },
        { "blur turned", filtered(bitmap, "CIGaussianBlur", kCIInputRadiusKey, 6), UIImageOrientation::right },
        { "pixellate mirrored", filtered(bitmap, "CIPixellate", kCIInputScaleKey, 7), UIImageOrientation::downMirrored },
    };
    const CGRect clip = CGRectMake(13.3, 21.7, 17.5, 9.25);
    for (const auto& testCase : cases) {
        auto image = UIImage::imageWithCIImage(testCase.recipe, 1, testCase.orientation);
        CGRect rect { { 0, 0 }, image->size() };
        auto whole = CGContext::bitmap(120, 120, 1, false), part = CGContext::bitmap(120, 120, 1, false);
        image->drawInRect(*whole, rect);
        part->clipToRect(clip);
        image->drawInRect(*part, rect);
        auto expected = whole->makeImage(), drawn = part->makeImage();
        int differing = 0, outside = 0;
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 120; ++x) {
                bool inside = CGRectContainsPoint(CGRectInset(clip, 1, 1), { x + 0.5, y + 0.5 });
                if (inside && !PixelProbe::isClose(drawn->pixelAt(x, y), expected->pixelAt(x, y), 1))
                    ++differing;
                if (CGRectIsEmpty(CGRectIntersection(clip, CGRectMake(x, y, 1, 1))) && drawn->pixelAt(x, y).a != 0)
                    ++outside;
            }
        }
        EXPECT_EQ(differing, 0) << testCase.name;
        EXPECT_EQ(outside, 0) << testCase.name;
    }
}
