#pragma once

#include "CoreGraphics/CGImage.h"
#include "CoreImage/Raster.h"
#include "CoreImage/WorkingSpace.h"

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

// The last few bitmaps shrunk onto a working grid, whole. Every layer of
// the editor is a recipe over the same photo, shown at the same size: each
// new layer would otherwise shrink the whole photo again, most of the cost
// of showing it. A wide blur reads the same photo on a coarser grid beside
// it. Pictures are kept while their bitmaps live, the most recently used
// first, within a bound on memory.
class ReducedBitmapCache {
public:
    using Reduce = std::function<void(Raster& raster, const PixelRect& rect)>;

    // A bitmap as a source shows it: on its own, or with its edges extended,
    // which changes the partly covered working pixels at its sides.
    struct Picture {
        std::shared_ptr<CGImage> bitmap;
        bool edgesExtended = false;
    };

    // Working pixels kept in all, and in one picture: a screenful (64 MB).
    static constexpr double mostKeptPixels = 5.0 * 1024 * 1024;
    static constexpr double mostPixelsOfOne = 4.0 * 1024 * 1024;

    // Writes rect of the bitmap reduced onto the space's grid into raster:
    // the footprint (every working pixel the bitmap reaches) is reduced
    // once, by reduce, and copied from for later renders on the same grid.
    // Outside the footprint the bitmap shows nothing.
    static void render(const Picture& picture, const WorkingSpace& space, const PixelRect& footprint, const Reduce& reduce, Raster& raster,
        const PixelRect& rect);
    static void clear();

private:
    struct Entry {
        std::weak_ptr<CGImage> bitmap;
        bool edgesExtended = false;
        WorkingSpace space;
        PixelRect footprint;
        std::shared_ptr<std::vector<Float4>> pixels;
    };

    static bool holds(const Entry& entry, const Picture& picture, const WorkingSpace& space, const PixelRect& footprint);
    static std::shared_ptr<std::vector<Float4>> reduced(
        const Picture& picture, const WorkingSpace& space, const PixelRect& footprint, const Reduce& reduce);
    static void keepWithinBounds(std::list<Entry>& entries);
    static std::mutex& lock();
    static std::list<Entry>& entries();
};
