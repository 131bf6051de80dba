#pragma once

#include "CoreGraphics/CGImage.h"
#include "CoreImage/RecipeSource.h"

#include <memory>

// A bitmap's pixels at extent (0, 0, width, height), decoded to linear
// light; or, with its edges extended, the same pixels with the edge ones
// repeated without end. A reduced render averages the pixels each working
// pixel covers (a box filter in linear light), so the picture shrinks
// without aliasing and without darkening.
class BitmapSource : public RecipeSource {
public:
    explicit BitmapSource(std::shared_ptr<CGImage> bitmap, bool edgesExtended = false);

    CGRect extent() const override;
    void render(Raster& raster, const PixelRect& rect, const WorkingSpace& space) const override;
    std::shared_ptr<const RecipeSource> extendedPastEdges() const override;

private:
    PixelRect reducedFootprint(const WorkingSpace& space) const;
    void reduce(Raster& raster, const PixelRect& rect, const WorkingSpace& space) const;
    // Past the kept footprint of a reduced render: the repeated edges.
    void reduceAround(Raster& raster, const PixelRect& rect, const PixelRect& footprint, const WorkingSpace& space) const;
    void copyDecoded(Raster& raster, const PixelRect& rect, const WorkingSpace& space) const;
    const std::uint8_t* frameworkRow(long long y) const;

    std::shared_ptr<CGImage> m_bitmap;
    bool m_edgesExtended;
};
