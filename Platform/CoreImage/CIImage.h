#pragma once

#include "CoreGraphics/CGGeometry.h"
#include "CoreGraphics/CGImage.h"
#include "CoreImage/CIColor.h"
#include "Foundation/NSObject.h"

#include <limits>
#include <memory>
#include <string>

class RecipeSource;
class RecipeStep;

// The extent of images without bounds (a colour, a clamped image), as the
// platform spells it.
inline constexpr CGRect CGRectInfinite { { -std::numeric_limits<double>::max() / 2, -std::numeric_limits<double>::max() / 2 },
    { std::numeric_limits<double>::max(), std::numeric_limits<double>::max() } };

inline bool CGRectIsInfinite(CGRect rect)
{
    return std::fabs(rect.size.width) >= CGRectInfinite.size.width / 2 || std::fabs(rect.size.height) >= CGRectInfinite.size.height / 2;
}

// An immutable recipe: a source (bitmap or colour) and a chain of filters.
// Nothing is computed until a CIContext renders it. Coordinates are the
// framework's: origin at the bottom-left of the source bitmap, y up, one
// unit per source pixel.
class CIImage : public NSObject {
public:
    // The bitmap's stored pixels, extent (0, 0, width, height); an empty
    // image when there is no bitmap.
    explicit CIImage(std::shared_ptr<::CGImage> bitmap);

    // None when there is no bitmap.
    static std::shared_ptr<CIImage> imageWithCGImage(std::shared_ptr<::CGImage> bitmap);
    // The colour everywhere: an infinite extent. None without a colour.
    static std::shared_ptr<CIImage> imageWithColor(const std::shared_ptr<CIColor>& color);

    CGRect extent() const { return m_extent; }
    std::shared_ptr<CIImage> imageByCroppingToRect(CGRect rect) const;
    // Infinite: every point outside the extent takes the colour of the nearest edge pixel.
    std::shared_ptr<CIImage> imageByClampingToExtent() const;
    // This image with one more filter; what CIFilter builds its output with.
    std::shared_ptr<CIImage> imageByApplyingStep(std::shared_ptr<const RecipeStep> step) const;

    // The chain, for the renderer: a source at the bottom, or a step over an input.
    const RecipeSource* source() const { return m_source.get(); }
    const RecipeStep* step() const { return m_step.get(); }
    const CIImage* input() const { return m_input.get(); }

    std::string description() const override;

private:
    // Keeps the public constructor the only one a bitmap (or none) can reach.
    struct Recipe {};
    CIImage(Recipe, std::shared_ptr<const RecipeSource> source);
    CIImage(Recipe, std::shared_ptr<const RecipeStep> step, std::shared_ptr<const CIImage> input);

    std::shared_ptr<const RecipeSource> m_source;
    std::shared_ptr<const RecipeStep> m_step;
    std::shared_ptr<const CIImage> m_input;
    CGRect m_extent = CGRectZero;
};
