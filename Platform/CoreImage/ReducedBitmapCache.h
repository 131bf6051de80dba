#pragma once

#include "CoreGraphics/CGImage.h"
#include "CoreImage/Raster.h"
#include "CoreImage/WorkingSpace.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The last bitmap shrunk onto a working grid, whole. Every layer of the
// editor is a recipe over the same photo, shown at the same size: each new
// layer would otherwise shrink the whole photo again, most of the cost of
// showing it. One picture is kept, for as long as its bitmap lives.
class ReducedBitmapCache {
public:
    using Reduce = std::function<void(Raster& raster, const PixelRect& rect)>;

    // Writes rect of the bitmap reduced onto the space's grid into raster:
    // the footprint (every working pixel the bitmap reaches) is reduced
    // once, by reduce, and copied from for later renders on the same grid.
    // Outside the footprint the bitmap shows nothing.
    static void render(const std::shared_ptr<CGImage>& bitmap, const WorkingSpace& space, const PixelRect& footprint, const Reduce& reduce,
        Raster& raster, const PixelRect& rect);
    static void clear();

private:
    struct Entry {
        std::weak_ptr<CGImage> bitmap;
        WorkingSpace space;
        PixelRect footprint;
        std::vector<Float4> pixels;
    };

    static bool holds(const Entry& entry, const std::shared_ptr<CGImage>& bitmap, const WorkingSpace& space, const PixelRect& footprint);
    static std::mutex& lock();
    static Entry& entry();
};
