#include "CoreImage/ReducedBitmapCache.h"

void ReducedBitmapCache::render(const std::shared_ptr<CGImage>& bitmap, const WorkingSpace& space, const PixelRect& footprint,
    const Reduce& reduce, Raster& raster, const PixelRect& rect)
{
    std::lock_guard guard(lock());
    Entry& kept = entry();
    if (!holds(kept, bitmap, space, footprint)) {
        kept.pixels.clear();
        kept.pixels.resize(static_cast<std::size_t>(footprint.width()) * static_cast<std::size_t>(footprint.height()));
        Raster whole(kept.pixels.data(), footprint);
        reduce(whole, footprint);
        kept.bitmap = bitmap;
        kept.space = space;
        kept.footprint = footprint;
    }
    PixelRect inside = rect.intersection(footprint);
    raster.fillOutside(rect, inside, splat(0));
    if (!inside.isEmpty())
        Raster(kept.pixels.data(), footprint).copyTo(inside, raster);
}

void ReducedBitmapCache::clear()
{
    std::lock_guard guard(lock());
    entry() = {};
}

bool ReducedBitmapCache::holds(const Entry& entry, const std::shared_ptr<CGImage>& bitmap, const WorkingSpace& space, const PixelRect& footprint)
{
    return !entry.pixels.empty() && entry.bitmap.lock() == bitmap && entry.footprint == footprint && entry.space.scaleX == space.scaleX
        && entry.space.scaleY == space.scaleY && entry.space.offsetX == space.offsetX && entry.space.offsetY == space.offsetY;
}

std::mutex& ReducedBitmapCache::lock()
{
    static std::mutex mutex;
    return mutex;
}

ReducedBitmapCache::Entry& ReducedBitmapCache::entry()
{
    static Entry kept;
    return kept;
}
