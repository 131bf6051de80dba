#pragma once

#include "CoreGraphics/CGContext.h"
#include "CoreGraphics/CGImage.h"
#include "CoreImage/CIImage.h"
#include "Foundation/NSObject.h"
#include "UIKit/Graphics/UIImageSymbolConfiguration.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

// How the stored pixels are turned to show the picture upright, with the
// platform's raw values (the EXIF orientations 1, 3, 8, 6, 2, 4, 5, 7).
enum class UIImageOrientation : int {
    up = 0,
    down = 1,
    left = 2,
    right = 3,
    upMirrored = 4,
    downMirrored = 5,
    leftMirrored = 6,
    rightMirrored = 7,
};

enum class UIImageRenderingMode : int {
    automatic = 0,
    alwaysOriginal = 1,
    alwaysTemplate = 2,
};

// A picture: a bitmap, or a filter recipe computed when drawn, with its
// scale (pixels per point) and orientation. Immutable; the variants share
// the bitmap or the recipe.
class UIImage : public NSObject {
public:
    // The empty image: 0 × 0, no bitmap.
    UIImage();
    explicit UIImage(std::shared_ptr<::CGImage> image, CGFloat scale = 1, UIImageOrientation orientation = UIImageOrientation::up);
    // A recipe, one pixel of its extent per pixel of the picture; it has no bitmap.
    explicit UIImage(std::shared_ptr<::CIImage> recipe, CGFloat scale = 1, UIImageOrientation orientation = UIImageOrientation::up);

    static std::shared_ptr<UIImage> imageWithCGImage(std::shared_ptr<::CGImage> image, CGFloat scale = 1,
        UIImageOrientation orientation = UIImageOrientation::up);
    static std::shared_ptr<UIImage> imageWithCIImage(std::shared_ptr<::CIImage> recipe, CGFloat scale = 1,
        UIImageOrientation orientation = UIImageOrientation::up);
    // A PNG from the bundle's Assets folder, the @3x or @2x variant when
    // there is one; none when there is no such image.
    static std::shared_ptr<UIImage> imageNamed(const std::string& name);
    // A template image of the system symbol; none for an unknown name.
    // Without a configuration: 17 points, regular weight.
    static std::shared_ptr<UIImage> systemImageNamed(const std::string& name,
        std::shared_ptr<UIImageSymbolConfiguration> configuration = nullptr);

    // In points, as the picture appears upright; zero for a recipe without bounds.
    CGSize size() const;
    CGFloat scale() const { return m_scale; }
    UIImageOrientation imageOrientation() const { return m_orientation; }
    // None for an image made from a recipe.
    std::shared_ptr<::CGImage> CGImage() const { return m_image; }
    // None for an image made from a bitmap.
    std::shared_ptr<::CIImage> CIImage() const { return m_recipe; }

    UIImageRenderingMode renderingMode() const { return m_renderingMode; }
    std::shared_ptr<UIImage> imageWithRenderingMode(UIImageRenderingMode mode) const;
    bool isSymbolImage() const { return m_isSymbol; }
    // Drawn as a tint through its alpha: always-template images, and symbol
    // images left to the automatic mode.
    bool isTemplate() const;

    // The picture upright, stretched to the rectangle. A recipe is computed
    // at the resolution the rectangle has on the context's pixels (never
    // more than its own); one without bounds draws nothing.
    void drawInRect(CGContext& context, CGRect rect) const;
    void drawAtPoint(CGContext& context, CGPoint point) const;
    // The tint painted through the picture's alpha, as template images show.
    void drawTemplateInRect(CGContext& context, CGRect rect, const CGColor& tint) const;

    std::string description() const override;

private:
    std::shared_ptr<UIImage> copyWith(UIImageRenderingMode mode) const;
    // Sets up the context so the stored bitmap drawn into the unit square appears upright in rect.
    void applyOrientation(CGContext& context, CGRect rect) const;
    bool isSideways() const;
    // The stored pixels to draw into rect: the bitmap, or the recipe computed for it.
    std::shared_ptr<::CGImage> bitmapForDrawing(const CGContext& context, CGRect rect) const;
    CGSize pixelsFor(const CGContext& context, CGRect rect, CGSize full) const;
    bool isInkless() const;
    std::shared_ptr<::CGImage> shrunkBitmapFor(const CGContext& context, CGRect rect) const;
    CGSize recipePixelsFor(const CGContext& context, CGRect rect) const;
    // False when the whole recipe is to be drawn as usual.
    bool drawVisiblePartOfRecipe(CGContext& context, CGRect rect) const;
    static std::optional<CGRect> visiblePixels(CGRect clipInUnitSquare, CGSize pixels);

    std::shared_ptr<::CGImage> m_image;
    std::shared_ptr<::CIImage> m_recipe;
    // The last computation of the recipe, reused while the size drawn stays the same.
    mutable std::mutex m_renderedLock;
    mutable std::shared_ptr<::CGImage> m_rendered;
    CGFloat m_scale = 1;
    UIImageOrientation m_orientation = UIImageOrientation::up;
    UIImageRenderingMode m_renderingMode = UIImageRenderingMode::automatic;
    bool m_isSymbol = false;
};

// The stored pixels of a bitmap image as a recipe, without its orientation;
// none when the image has no bitmap.
std::shared_ptr<CIImage> CIImageFromUIImage(const UIImage& image);
