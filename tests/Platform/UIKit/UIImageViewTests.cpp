#include "UIKit/UIImageView.h"

#include "QuartzCore/CALayerExtent.h"
#include "QuartzCore/CARenderer.h"
#include "CoreGraphics/CGContext.h"
#include "UIKit/Graphics/UIImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A grainy photo, fully opaque unless one pixel in the middle is given an alpha.
std::shared_ptr<UIImage> photo(std::uint8_t middleAlpha = 255)
{
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x)
            rgba.insert(rgba.end(), { std::uint8_t(x * 7 + y), std::uint8_t(x ^ y), std::uint8_t(y * 3), std::uint8_t(x == 80 && y == 60 ? middleAlpha : 255) });
    }
    return make<UIImage>(CGImage::createFromRGBA(160, 120, rgba.data(), 160 * 4), 1);
}

// A photo view as the editor has it: aspect fit, letterboxed, a faint shadow.
std::shared_ptr<UIImageView> photoView(std::shared_ptr<UIImage> image)
{
    auto view = make<UIImageView>(CGRectMake(10, 10, 200, 260));
    view->setContentMode(UIViewContentMode::ScaleAspectFit);
    view->setImage(std::move(image));
    auto* layer = view->layer().get();
    layer->setShadowColor(CGColor::black());
    layer->setShadowOpacity(0.5);
    layer->setShadowRadius(6);
    layer->setShadowOffset({ 2, 3 });
    return view;
}

std::optional<CGRect> outlineOf(UIImageView& view)
{
    auto& layer = *view.layer();
    return CALayerExtent::opaqueOutline(layer, layer.presentationValues(0), 0);
}

TEST(UIImageViewOutline, IsTheImageRectOfAnOpaquePhotoOnly)
{
    auto opaque = photoView(photo());
    EXPECT_EQ(outlineOf(*opaque), CGRectMake(0, 55, 200, 150));
    EXPECT_FALSE(outlineOf(*photoView(photo(254))));
    EXPECT_FALSE(outlineOf(*photoView(photo()->imageWithRenderingMode(UIImageRenderingMode::alwaysTemplate))));

    auto backed = photoView(photo());
    backed->setBackgroundColor(UIColor::whiteColor());
    EXPECT_FALSE(outlineOf(*backed));

    // A subview over the photo keeps the outline; one over the letterbox does not.
    auto inside = photoView(photo());
    inside->addSubview(make<UIView>(CGRectMake(20, 60, 50, 50)));
    EXPECT_TRUE(outlineOf(*inside));
    // An effect layer's stroke may run past the photo: its picture does not.
    auto stroked = photoView(photo());
    auto effect = make<UIImageView>(stroked->bounds());
    effect->setContentMode(UIViewContentMode::ScaleAspectFit);
    effect->setImage(photo());
    auto ink = CGContext::bitmap(200, 260, 1, false);
    ink->fillRect(CGRectMake(0, 20, 100, 200));
    auto stroke = CALayer::layer();
    stroke->setContents(ink->makeImage());
    stroke->setFrame(effect->bounds());
    effect->layer()->setMask(stroke);
    stroked->addSubview(effect);
    EXPECT_EQ(outlineOf(*stroked), CGRectMake(0, 55, 200, 150));
    effect->setBackgroundColor(UIColor::whiteColor());
    EXPECT_FALSE(outlineOf(*stroked));
    auto outside = photoView(photo());
    auto stray = make<UIView>(CGRectMake(20, 20, 50, 50));
    stray->setBackgroundColor(UIColor::whiteColor());
    outside->addSubview(stray);
    EXPECT_FALSE(outlineOf(*outside));
}

// Cast from the outline, without drawing the photo apart first, the shadow
// looks as the one cast from the drawn photo, to a level of rounding.
TEST(UIImageViewOutline, CastsTheShadowOfTheDrawnPhoto)
{
    auto render = [](std::shared_ptr<UIImage> image) {
        auto root = CALayer::layer();
        root->setFrame(CGRectMake(0, 0, 220, 280));
        auto view = photoView(std::move(image));
        root->addSublayer(view->layer());
        return CARenderer::renderToImage(*root, { 220, 280 }, 2);
    };
    auto fromOutline = render(photo());
    auto fromPicture = render(photo(254));
    ASSERT_TRUE(fromOutline && fromPicture);
    int differing = 0, shadowed = 0;
    for (int y = 0; y < 560; ++y) {
        for (int x = 0; x < 440; ++x) {
            auto a = fromOutline->pixelAt(x, y), b = fromPicture->pixelAt(x, y);
            bool inPhoto = x >= 20 && x < 420 && y >= 130 && y < 430;
            differing += std::abs(a.a - b.a) > 2 || std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2;
            shadowed += !inPhoto && a.a > 10;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(shadowed, 1000);
}

} // namespace
