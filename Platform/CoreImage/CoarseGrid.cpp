#include "CoreImage/CoarseGrid.h"

#include <vector>

namespace {

long long floorDivide(long long numerator, long long denominator)
{
    long long quotient = numerator / denominator;
    return quotient * denominator > numerator ? quotient - 1 : quotient;
}

// Where a pixel's centre falls between two cell centres along one axis: the
// cell before it and the share of the cell after.
struct Between {
    long long cell;
    float after;
};

Between between(long long pixel, long long cell, long long origin)
{
    // (pixel + ½ − origin) / cell − ½, in halves of a pixel so it stays whole.
    long long halves = 2 * (pixel - origin) + 1 - cell;
    long long before = floorDivide(halves, 2 * cell);
    return { before, float(halves - before * 2 * cell) / float(2 * cell) };
}

} // namespace

CoarseGrid::CoarseGrid(long long cellX, long long cellY, long long originX, long long originY)
    : m_cellX(cellX)
    , m_cellY(cellY)
    , m_originX(originX)
    , m_originY(originY)
{
}

PixelRect CoarseGrid::cellsAround(const PixelRect& pixels) const
{
    if (pixels.isEmpty())
        return {};
    return { between(pixels.x0, m_cellX, m_originX).cell, between(pixels.y0, m_cellY, m_originY).cell,
        between(pixels.x1 - 1, m_cellX, m_originX).cell + 2, between(pixels.y1 - 1, m_cellY, m_originY).cell + 2 };
}

WorkingSpace CoarseGrid::cellSpace(const WorkingSpace& space) const
{
    double cellX = double(m_cellX), cellY = double(m_cellY);
    return { space.scaleX / cellX, space.scaleY / cellY, (space.offsetX - double(m_originX)) / cellX, (space.offsetY - double(m_originY)) / cellY };
}

void CoarseGrid::enlarge(const Raster& coarse, Raster& fine, const PixelRect& output) const
{
    if (output.isEmpty())
        return;
    std::vector<Between> columns;
    columns.reserve(static_cast<std::size_t>(output.width()));
    for (long long x = output.x0; x < output.x1; ++x)
        columns.push_back(between(x, m_cellX, m_originX));
    const long long firstCell = columns.front().cell, cellCount = columns.back().cell + 2 - firstCell;
    Raster::forEachRow(output, [&](long long y) {
        // The two cell rows around this pixel row, mixed once for every cell, then across.
        thread_local std::vector<Float4> mixed;
        mixed.resize(static_cast<std::size_t>(cellCount));
        Between row = between(y, m_cellY, m_originY);
        const Float4* below = coarse.pixel(firstCell, row.cell);
        const Float4* above = coarse.pixel(firstCell, row.cell + 1);
        for (long long cell = 0; cell < cellCount; ++cell)
            mixed[cell] = below[cell] + (above[cell] - below[cell]) * row.after;
        Float4* pixel = fine.pixel(output.x0, y);
        for (const Between& column : columns) {
            const Float4* pair = &mixed[column.cell - firstCell];
            *pixel++ = pair[0] + (pair[1] - pair[0]) * column.after;
        }
    });
}
