#include "CoreImage/CoarseGrid.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// A plane in every channel, at a working-space point: its mean over a cell
// is its value at the cell's centre, and interpolating between centres
// gives it back, so any cell read or placed half a pixel off shows.
Float4 plane(double x, double y)
{
    return Float4 { float(0.01 * x + 0.002 * y), float(0.003 * x - 0.02 * y), float(0.5 + 0.001 * (x + y)), 1 };
}

const std::tuple<long long, long long, long long, long long> grids[] = {
    { 4, 4, 0, 0 },
    { 3, 5, -7, 2 },
    { 8, 2, 13, -30 },
    { 1, 6, 0, 5 },
};

TEST(CoarseGrid, InterpolatesThePlaneOfItsCellsBackIntoEveryPixel)
{
    for (auto [cellX, cellY, originX, originY] : grids) {
        SCOPED_TRACE(testing::Message() << cellX << " x " << cellY << " cells from " << originX << ", " << originY);
        CoarseGrid grid(cellX, cellY, originX, originY);
        const PixelRect output { -19, -11, 23, 17 };
        PixelRect cells = grid.cellsAround(output);
        std::vector<Float4> cellPixels(static_cast<std::size_t>(cells.area()));
        Raster coarse(cellPixels.data(), cells);
        coarse.updatePixels(cells, [&](Float4& cell, long long i, long long j) {
            cell = plane(double(originX) + (double(i) + 0.5) * double(cellX), double(originY) + (double(j) + 0.5) * double(cellY));
        });
        const PixelRect around = output.grownBy(2, 2);
        std::vector<Float4> finePixels(static_cast<std::size_t>(around.area()), splat(-1));
        Raster fine(finePixels.data(), around);
        grid.enlarge(coarse, fine, output);

        for (long long y = around.y0; y < around.y1; ++y) {
            for (long long x = around.x0; x < around.x1; ++x) {
                bool written = x >= output.x0 && x < output.x1 && y >= output.y0 && y < output.y1;
                Float4 expected = written ? plane(double(x) + 0.5, double(y) + 0.5) : splat(-1);
                for (int channel = 0; channel < 4; ++channel)
                    ASSERT_NEAR((*fine.pixel(x, y))[channel], expected[channel], 1e-5) << "at " << x << ", " << y;
            }
        }
    }
}

TEST(CoarseGrid, CellSpaceMakesEachCellOneWorkingPixel)
{
    const WorkingSpace space { 0.5, 2, -3.25, 7 };
    for (auto [cellX, cellY, originX, originY] : grids) {
        SCOPED_TRACE(testing::Message() << cellX << " x " << cellY << " cells from " << originX << ", " << originY);
        CoarseGrid grid(cellX, cellY, originX, originY);
        WorkingSpace cells = grid.cellSpace(space);
        for (long long index : { -3LL, 0LL, 5LL }) {
            // The cell's first working pixel, seen in the framework's space, starts cell pixel index.
            CGPoint corner = space.toFramework(CGPoint { double(originX + index * cellX), double(originY + index * cellY) });
            CGPoint cell = cells.toWorking(corner);
            EXPECT_NEAR(cell.x, double(index), 1e-9);
            EXPECT_NEAR(cell.y, double(index), 1e-9);
        }
    }
}

} // namespace
