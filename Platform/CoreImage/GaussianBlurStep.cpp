#include "CoreImage/GaussianBlurStep.h"

#include "CoreImage/RecursiveGaussian.h"
#include "CoreImage/SampledGaussian.h"

#include <algorithm>
#include <cmath>

namespace {

std::vector<Float4>& threadScratch()
{
    // One line buffer per worker, kept between passes.
    thread_local std::vector<Float4> scratch;
    return scratch;
}

// Runs the filter over count lines, in parallel groups of up to
// maximumLanes lines; linesOf(first, lanes) describes one group.
template <class LinesOf>
void filterInGroups(const LineFilter& filter, long long count, const LinesOf& linesOf)
{
    long long groups = (count + LineFilter::maximumLanes - 1) / LineFilter::maximumLanes;
    KernelThreads::parallelFor(static_cast<std::size_t>(groups), [&](std::size_t begin, std::size_t end) {
        for (std::size_t group = begin; group < end; ++group) {
            long long first = static_cast<long long>(group) * LineFilter::maximumLanes;
            int lanes = static_cast<int>(std::min<long long>(LineFilter::maximumLanes, count - first));
            filter.filter(linesOf(first, lanes), threadScratch());
        }
    });
}

} // namespace

GaussianBlurStep::GaussianBlurStep(double sigma)
    : m_sigma(sigma)
{
}

std::unique_ptr<LineFilter> GaussianBlurStep::lineFilter(double sigma)
{
    if (sigma < recursiveFromSigma)
        return std::make_unique<SampledGaussian>(sigma);
    return std::make_unique<RecursiveGaussian>(sigma);
}

CGRect GaussianBlurStep::outputExtent(CGRect inputExtent) const
{
    if (CGRectIsEmpty(inputExtent))
        return CGRectZero;
    double grow = std::ceil(3 * m_sigma);
    return CGRectInset(inputExtent, -grow, -grow);
}

CoarseGrid GaussianBlurStep::gridOf(const WorkingSpace& space) const
{
    auto cell = [this](double scale) {
        double sigma = m_sigma * scale;
        return sigma < coarseFromSigma ? 1LL : PixelRect::saturated(sigma / sigmaInCells);
    };
    // Cells keep their place in the framework's space, so parts of a picture
    // rendered apart meet the whole.
    return CoarseGrid(cell(space.scaleX), cell(space.scaleY), PixelRect::saturated(std::floor(space.offsetX)),
        PixelRect::saturated(std::floor(space.offsetY)));
}

GaussianBlurStep::Sigmas GaussianBlurStep::sigmasOn(const CoarseGrid& grid, const WorkingSpace& space) const
{
    // Averaging into cells of k pixels adds (k² − 1)/12 to the variance,
    // interpolating back (k² − 1)/6 over the pixels of a cell.
    auto inCells = [](double sigma, long long cell) {
        double added = (double(cell) * double(cell) - 1) / 4;
        return std::sqrt(std::max(sigma * sigma - added, 0.0)) / double(cell);
    };
    return { inCells(m_sigma * space.scaleX, grid.cellX()), inCells(m_sigma * space.scaleY, grid.cellY()) };
}

PixelRect GaussianBlurStep::cellsRead(const CoarseGrid& grid, const PixelRect& output, const WorkingSpace& space) const
{
    Sigmas sigmas = sigmasOn(grid, space);
    return grid.cellsAround(output).grownBy(reach(sigmas.x), reach(sigmas.y));
}

long long GaussianBlurStep::reach(double sigma)
{
    return lineFilter(sigma)->reach() + 1;
}

bool GaussianBlurStep::isFine(const CoarseGrid& grid)
{
    return grid.cellX() == 1 && grid.cellY() == 1;
}

PixelRect GaussianBlurStep::inputRect(const PixelRect& output, const StepContext& context) const
{
    CoarseGrid grid = gridOf(context.space);
    if (isFine(grid))
        return output.grownBy(reach(m_sigma * context.space.scaleX), reach(m_sigma * context.space.scaleY));
    // On cells the input is computed apart, on the grid itself.
    return {};
}

long long GaussianBlurStep::rowsComputedApart(const StepContext& context) const
{
    CoarseGrid grid = gridOf(context.space);
    if (isFine(grid))
        return 0;
    return PixelRect::saturated(double(grid.cellY()) * double(reach(sigmasOn(grid, context.space).y) + 1));
}

bool GaussianBlurStep::apply(Raster& raster, const PixelRect& output, const PixelRect& input, const StepContext& context) const
{
    CoarseGrid grid = gridOf(context.space);
    if (isFine(grid)) {
        blur(raster, output, input, { m_sigma * context.space.scaleX, m_sigma * context.space.scaleY });
        return true;
    }
    return blurOnCells(raster, output, grid, context);
}

bool GaussianBlurStep::blurOnCells(Raster& raster, const PixelRect& output, const CoarseGrid& grid, const StepContext& context) const
{
    PixelRect inputCells = cellsRead(grid, output, context.space);
    auto cells = context.renderInput(grid.cellSpace(context.space), inputCells);
    if (!cells)
        return false;
    blur(cells->raster(), grid.cellsAround(output), inputCells, sigmasOn(grid, context.space));
    grid.enlarge(cells->raster(), raster, output);
    return true;
}

void GaussianBlurStep::blur(Raster& raster, const PixelRect& output, const PixelRect& input, Sigmas sigmas)
{
    auto rows = lineFilter(sigmas.x);
    auto columns = lineFilter(sigmas.y);
    const auto stride = static_cast<std::ptrdiff_t>(raster.stride());
    // Rows of the whole input, written only where the columns pass reads.
    filterInGroups(*rows, input.height(), [&](long long first, int lanes) {
        return LineFilter::Lines { raster.pixel(input.x0, input.y0 + first), 1, stride, lanes, input.width(), output.x0 - input.x0,
            output.x1 - input.x0 };
    });
    filterInGroups(*columns, output.width(), [&](long long first, int lanes) {
        return LineFilter::Lines { raster.pixel(output.x0 + first, input.y0), stride, 1, lanes, input.height(), output.y0 - input.y0,
            output.y1 - input.y0 };
    });
}
