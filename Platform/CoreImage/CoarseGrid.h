#pragma once

#include "CoreImage/PixelRect.h"
#include "CoreImage/Raster.h"
#include "CoreImage/WorkingSpace.h"

// Cells of whole working pixels, cellX × cellY each, their edges at
// origin + i·cell: where a wide filter computes on fewer pixels. The input
// is computed on the cells, as the working pixels of a reduced render, and
// the cells are interpolated back into pixels, so a smooth result comes
// back within a fraction of a level of the fine one.
class CoarseGrid {
public:
    CoarseGrid(long long cellX, long long cellY, long long originX, long long originY);

    long long cellX() const { return m_cellX; }
    long long cellY() const { return m_cellY; }

    // The cells a bilinear enlargement reads to write pixels.
    PixelRect cellsAround(const PixelRect& pixels) const;
    // The working space whose pixels are the cells of a grid over space.
    WorkingSpace cellSpace(const WorkingSpace& space) const;
    // Writes every pixel of output, bilinear between the centres of coarse's cells.
    void enlarge(const Raster& coarse, Raster& fine, const PixelRect& output) const;

private:
    long long m_cellX, m_cellY;
    long long m_originX, m_originY;
};
