#include "CoreImage/ReducedBitmapCache.h"

void ReducedBitmapCache::render(const Picture& picture, const WorkingSpace& space, const PixelRect& footprint, const Reduce& reduce,
    Raster& raster, const PixelRect& rect)
{
    auto pixels = reduced(picture, space, footprint, reduce);
    PixelRect inside = rect.intersection(footprint);
    raster.fillOutside(rect, inside, splat(0));
    if (!inside.isEmpty())
        Raster(pixels->data(), footprint).copyTo(inside, raster);
}

// Reduced under the lock, so renders side by side on one grid wait for one
// reduction rather than each making its own; copied from outside it.
std::shared_ptr<std::vector<Float4>> ReducedBitmapCache::reduced(
    const Picture& picture, const WorkingSpace& space, const PixelRect& footprint, const Reduce& reduce)
{
    std::lock_guard guard(lock());
    auto& kept = entries();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (holds(*it, picture, space, footprint)) {
            kept.splice(kept.begin(), kept, it);
            return kept.front().pixels;
        }
    }
    auto pixels = std::make_shared<std::vector<Float4>>(static_cast<std::size_t>(footprint.width()) * static_cast<std::size_t>(footprint.height()));
    Raster whole(pixels->data(), footprint);
    reduce(whole, footprint);
    kept.push_front({ picture.bitmap, picture.edgesExtended, space, footprint, pixels });
    keepWithinBounds(kept);
    return pixels;
}

// The least recently used go first, and those whose bitmaps are gone.
void ReducedBitmapCache::keepWithinBounds(std::list<Entry>& entries)
{
    entries.remove_if([](const Entry& entry) { return entry.bitmap.expired(); });
    double total = 0;
    for (auto it = entries.begin(); it != entries.end();) {
        total += it->footprint.area();
        if (it != entries.begin() && total > mostKeptPixels) {
            total -= it->footprint.area();
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

void ReducedBitmapCache::clear()
{
    std::lock_guard guard(lock());
    entries().clear();
}

bool ReducedBitmapCache::holds(const Entry& entry, const Picture& picture, const WorkingSpace& space, const PixelRect& footprint)
{
    return entry.bitmap.lock() == picture.bitmap && entry.edgesExtended == picture.edgesExtended && entry.footprint == footprint
        && entry.space.scaleX == space.scaleX && entry.space.scaleY == space.scaleY && entry.space.offsetX == space.offsetX
        && entry.space.offsetY == space.offsetY;
}

std::mutex& ReducedBitmapCache::lock()
{
    static std::mutex mutex;
    return mutex;
}

std::list<ReducedBitmapCache::Entry>& ReducedBitmapCache::entries()
{
    static std::list<Entry> kept;
    return kept;
}
