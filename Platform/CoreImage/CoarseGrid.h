#pragma once

#include "CoreImage/PixelRect.h"
#include "CoreImage/Raster.h"

// Cells of whole working pixels, cellX × cellY each, their edges at
// origin + i·cell: where a wide filter computes on fewer pixels. Pixels are
// averaged into cells and cells interpolated back into pixels, so a smooth
// result comes back within a fraction of a level of the fine one.
class CoarseGrid {
public:
    CoarseGrid(long long cellX, long long cellY, long long originX, long long originY);

    long long cellX() const { return m_cellX; }
    long long cellY() const { return m_cellY; }

    // The cells a bilinear enlargement reads to write pixels.
    PixelRect cellsAround(const PixelRect& pixels) const;
    // The pixels cells cover.
    PixelRect pixelsOf(const PixelRect& cells) const;

    // Each cell of cells becomes the mean of the pixels it covers; fine must cover them.
    void reduce(const Raster& fine, Raster& coarse, const PixelRect& cells) const;
    // Writes every pixel of output, bilinear between the centres of coarse's cells.
    void enlarge(const Raster& coarse, Raster& fine, const PixelRect& output) const;

private:
    // The pixel a cell starts at, along one axis.
    static long long firstPixelOf(long long index, long long cell, long long origin);

    long long m_cellX, m_cellY;
    long long m_originX, m_originY;
};
