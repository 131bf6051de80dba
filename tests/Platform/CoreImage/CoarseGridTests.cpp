#include "CoreImage/CoarseGrid.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// A plane in every channel: averaging into cells gives the value at each
// cell's centre, and interpolating between centres gives the plane back, so
// any cell read or placed half a pixel off shows.
Float4 plane(long long x, long long y)
{
    double px = double(x) + 0.5, py = double(y) + 0.5;
    return Float4 { float(0.01 * px + 0.002 * py), float(0.003 * px - 0.02 * py), float(0.5 + 0.001 * (px + py)), 1 };
}

TEST(CoarseGrid, AveragesIntoCellsAndInterpolatesAPlaneBackExactly)
{
    const std::tuple<long long, long long, long long, long long> grids[] = {
        { 4, 4, 0, 0 },
        { 3, 5, -7, 2 },
        { 8, 2, 13, -30 },
        { 1, 6, 0, 5 },
    };
    for (auto [cellX, cellY, originX, originY] : grids) {
        SCOPED_TRACE(testing::Message() << cellX << " x " << cellY << " cells from " << originX << ", " << originY);
        CoarseGrid grid(cellX, cellY, originX, originY);
        const PixelRect output { -19, -11, 23, 17 };
        PixelRect cells = grid.cellsAround(output);
        PixelRect covered = grid.pixelsOf(cells);
        ASSERT_EQ(covered.intersection(output), output);

        std::vector<Float4> finePixels(static_cast<std::size_t>(covered.area()));
        Raster fine(finePixels.data(), covered);
        fine.updatePixels(covered, [](Float4& pixel, long long x, long long y) { pixel = plane(x, y); });
        std::vector<Float4> cellPixels(static_cast<std::size_t>(cells.area()));
        Raster coarse(cellPixels.data(), cells);
        grid.reduce(fine, coarse, cells);
        fine.fill(covered, splat(-1));
        grid.enlarge(coarse, fine, output);

        for (long long y = covered.y0; y < covered.y1; ++y) {
            for (long long x = covered.x0; x < covered.x1; ++x) {
                bool written = x >= output.x0 && x < output.x1 && y >= output.y0 && y < output.y1;
                Float4 expected = written ? plane(x, y) : splat(-1);
                for (int channel = 0; channel < 4; ++channel)
                    ASSERT_NEAR((*fine.pixel(x, y))[channel], expected[channel], 1e-5) << "at " << x << ", " << y;
            }
        }
    }
}

} // namespace
