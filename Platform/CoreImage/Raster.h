#pragma once

#include "CoreImage/Float4.h"
#include "Foundation/KernelThreads.h"
#include "CoreImage/PixelRect.h"

#include <cstddef>

// Working pixels over a rectangle of the working space, in a buffer the
// raster does not own. Rows go upwards like the framework's y. A render
// runs its whole chain of filters inside one raster, each filter reading the
// rectangle the one below it wrote.
class Raster {
public:
    Raster(Float4* pixels, const PixelRect& bounds);

    const PixelRect& bounds() const { return m_bounds; }
    std::size_t stride() const { return m_stride; }

    Float4* pixel(long long x, long long y) { return m_pixels + offset(x, y); }
    const Float4* pixel(long long x, long long y) const { return m_pixels + offset(x, y); }

    void fill(const PixelRect& rect, Float4 value);
    // Fills the part of rect that lies outside keep.
    void fillOutside(const PixelRect& rect, const PixelRect& keep, Float4 value);
    // Copies rect into another raster that covers it.
    void copyTo(const PixelRect& rect, Raster& destination) const;
    // Bilinear sample at a working-space point (pixel centres at .5), reading
    // only pixels of within; beyond its edges the edge pixels repeat.
    Float4 sample(double x, double y, const PixelRect& within) const;

    // Calls change(pixel, x, y) for every pixel of rect, rows in parallel.
    template <class Change>
    void updatePixels(const PixelRect& rect, const Change& change)
    {
        forEachRow(rect, [&](long long y) {
            Float4* row = pixel(rect.x0, y);
            for (long long x = rect.x0; x < rect.x1; ++x, ++row)
                change(*row, x, y);
        });
    }

    // Calls body(y) for every row of rect, in parallel.
    template <class Body>
    static void forEachRow(const PixelRect& rect, const Body& body)
    {
        KernelThreads::parallelFor(static_cast<std::size_t>(rect.height()), [&](std::size_t begin, std::size_t end) {
            for (std::size_t row = begin; row < end; ++row)
                body(rect.y0 + static_cast<long long>(row));
        });
    }

private:
    std::ptrdiff_t offset(long long x, long long y) const
    {
        return static_cast<std::ptrdiff_t>((y - m_bounds.y0) * static_cast<long long>(m_stride) + (x - m_bounds.x0));
    }

    Float4* m_pixels;
    PixelRect m_bounds;
    std::size_t m_stride;
};
