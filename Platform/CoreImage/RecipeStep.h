#pragma once

#include "CoreGraphics/CGGeometry.h"
#include "CoreImage/Raster.h"
#include "CoreImage/ScratchBuffers.h"
#include "CoreImage/ScratchRaster.h"
#include "CoreImage/WorkingSpace.h"

#include <functional>
#include <optional>

// What a step knows of the render it runs in.
struct StepContext {
    const WorkingSpace& space;
    // The input's extent, in the framework's space.
    CGRect inputExtent;
    ScratchBuffers& scratch;
    // The input computed apart, in another working space: how a step reads
    // full-resolution pixels at a few points during a reduced render.
    // The raster covers at least the rectangle; none when memory ran short.
    std::function<std::optional<ScratchRaster>(const WorkingSpace& space, const PixelRect& rect)> renderInput;
    // What that would cost, in working pixels computed (margins included).
    std::function<double(const WorkingSpace& space, const PixelRect& rect)> inputCost;
};

// One filter of a recipe, applied to the image below it. Parameters are in
// the framework's space (source pixels); a step measures them through the
// working space, so the same step runs at full or reduced resolution.
class RecipeStep {
public:
    virtual ~RecipeStep() = default;

    virtual CGRect outputExtent(CGRect inputExtent) const = 0;
    // The input pixels needed to compute output.
    virtual PixelRect inputRect(const PixelRect& output, const StepContext& context) const = 0;
    // Reads input from the raster (which covers both rectangles) and writes
    // every pixel of output in place; false when scratch memory ran short.
    virtual bool apply(Raster& raster, const PixelRect& output, const PixelRect& input, const StepContext& context) const = 0;
    // Rows around its output that the step computes apart (through
    // renderInput) rather than reads: every strip pays for them again, so
    // strips are kept at least this tall.
    virtual long long rowsComputedApart(const StepContext&) const { return 0; }
};
