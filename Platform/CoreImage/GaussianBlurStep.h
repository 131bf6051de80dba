#pragma once

#include "CoreImage/CoarseGrid.h"
#include "CoreImage/LineFilter.h"
#include "CoreImage/RecipeStep.h"

#include <memory>

// A Gaussian blur of standard deviation σ source pixels, separable, in
// linear light: rows first, then columns, in place. Small σ use the sampled
// Gaussian, larger ones the recursive approximation; a σ of many pixels
// runs on a coarser grid, whose cells it still spans several times over.
// The extent grows by 3σ on each side.
class GaussianBlurStep : public RecipeStep {
public:
    explicit GaussianBlurStep(double sigma);

    CGRect outputExtent(CGRect inputExtent) const override;
    PixelRect inputRect(const PixelRect& output, const StepContext& context) const override;
    bool apply(Raster& raster, const PixelRect& output, const PixelRect& input, const StepContext& context) const override;
    long long rowsComputedApart(const StepContext& context) const override;

    // Below this σ in working pixels the sampled Gaussian is used.
    static constexpr double recursiveFromSigma = 3;
    // From this σ in working pixels the blur runs on cells of several
    // pixels, each σ spanning at least sigmaInCells of them: interpolated
    // back, it stays within a fraction of a level of the fine blur.
    static constexpr double coarseFromSigma = 16;
    static constexpr double sigmaInCells = 8;
    static std::unique_ptr<LineFilter> lineFilter(double sigma);

private:
    // σ along each axis, in the grid's cells or pixels.
    struct Sigmas {
        double x, y;
    };

    // The grid a render in this space computes on; cells of one pixel when the blur is narrow.
    CoarseGrid gridOf(const WorkingSpace& space) const;
    static bool isFine(const CoarseGrid& grid);
    // σ in cells that, averaged into cells and interpolated back, blurs as σ pixels do.
    Sigmas sigmasOn(const CoarseGrid& grid, const WorkingSpace& space) const;
    // The cells a blur on the grid reads to write output.
    PixelRect cellsRead(const CoarseGrid& grid, const PixelRect& output, const WorkingSpace& space) const;
    static long long reach(double sigma);
    static void blur(Raster& raster, const PixelRect& output, const PixelRect& input, Sigmas sigmas);
    bool blurOnCells(Raster& raster, const PixelRect& output, const CoarseGrid& grid, const StepContext& context) const;

    double m_sigma;
};
