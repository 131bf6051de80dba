#pragma once

#include "CoreGraphics/CGGeometry.h"
#include "CoreImage/Raster.h"
#include "CoreImage/WorkingSpace.h"

#include <memory>

// Where a recipe's pixels come from: a bitmap or a constant colour.
class RecipeSource {
public:
    virtual ~RecipeSource() = default;

    virtual CGRect extent() const = 0;
    // Writes every pixel of rect: the source seen through the working space,
    // each working pixel the average of what its footprint covers, and
    // transparent outside the extent.
    virtual void render(Raster& raster, const PixelRect& rect, const WorkingSpace& space) const = 0;
    // The same source with its edge pixels repeated without end, when it
    // renders that itself: then a reduced render averages the repeated
    // pixels too, exactly. None when it cannot.
    virtual std::shared_ptr<const RecipeSource> extendedPastEdges() const { return nullptr; }
};
