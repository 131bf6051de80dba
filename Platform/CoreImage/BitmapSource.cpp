#include "CoreImage/BitmapSource.h"

#include "CoreImage/AxisFootprints.h"
#include "CoreImage/ReducedBitmapCache.h"
#include "CoreImage/SRGBTransfer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Working pixels of a shrunk bitmap worth keeping: a screenful (64 MB).
constexpr double kMostKeptPixels = 4.0 * 1024 * 1024;

bool isWholePixelShift(const WorkingSpace& space)
{
    auto whole = [](double offset) { return offset == std::floor(offset) && std::fabs(offset) < double(PixelRect::farAway); };
    return space.scaleX == 1 && space.scaleY == 1 && whole(space.offsetX) && whole(space.offsetY);
}

} // namespace

BitmapSource::BitmapSource(std::shared_ptr<CGImage> bitmap)
    : m_bitmap(std::move(bitmap))
{
}

CGRect BitmapSource::extent() const
{
    return CGRectMake(0, 0, m_bitmap->width(), m_bitmap->height());
}

const std::uint8_t* BitmapSource::frameworkRow(long long y) const
{
    // The framework's rows go up from the bottom; the bitmap's go down.
    return m_bitmap->data() + static_cast<std::size_t>(m_bitmap->height() - 1 - y) * m_bitmap->bytesPerRow();
}

void BitmapSource::render(Raster& raster, const PixelRect& rect, const WorkingSpace& space) const
{
    if (isWholePixelShift(space)) {
        copyDecoded(raster, rect, space);
        return;
    }
    // A shrunk picture of screen size is reduced whole, once for every
    // recipe drawn over it at this size, and read strip by strip.
    PixelRect footprint = reducedFootprint(space);
    if (footprint.area() <= kMostKeptPixels) {
        ReducedBitmapCache::render(m_bitmap, space, footprint, [this, &space](Raster& whole, const PixelRect& all) { reduce(whole, all, space); },
            raster, rect);
        return;
    }
    reduce(raster, rect, space);
}

// The working pixels the bitmap reaches.
PixelRect BitmapSource::reducedFootprint(const WorkingSpace& space) const
{
    CGRect covered = space.toWorking(extent());
    return { static_cast<long long>(std::floor(CGRectGetMinX(covered))), static_cast<long long>(std::floor(CGRectGetMinY(covered))),
        static_cast<long long>(std::ceil(CGRectGetMaxX(covered))), static_cast<long long>(std::ceil(CGRectGetMaxY(covered))) };
}

void BitmapSource::reduce(Raster& raster, const PixelRect& rect, const WorkingSpace& space) const
{
    AxisFootprints columns(rect.x0, rect.width(), space.scaleX, space.offsetX, { 0, 1, false, 0, m_bitmap->width() - 1 });
    AxisFootprints rows(rect.y0, rect.height(), space.scaleY, space.offsetY, { 0, 1, false, 0, m_bitmap->height() - 1 });
    // The bitmap columns any working pixel reads.
    long long first = m_bitmap->width(), end = 0;
    for (long long x = rect.x0; x < rect.x1; ++x) {
        for (const auto& share : columns.shares(x))
            first = std::min(first, share.bin), end = std::max(end, share.bin + 1);
    }
    Raster::forEachRow(rect, [&](long long y) {
        // Each bitmap row the working row covers, decoded once, then shrunk across.
        thread_local std::vector<Float4> decoded;
        decoded.resize(static_cast<std::size_t>(std::max(0LL, end - first)));
        Float4* out = raster.pixel(rect.x0, y);
        std::fill(out, out + rect.width(), splat(0));
        for (const auto& rowShare : rows.shares(y)) {
            SRGBTransfer::decodeRow(frameworkRow(rowShare.bin) + first * 4, decoded.data(), end - first);
            for (long long x = rect.x0; x < rect.x1; ++x) {
                Float4 sum = splat(0);
                for (const auto& columnShare : columns.shares(x))
                    sum += decoded[static_cast<std::size_t>(columnShare.bin - first)] * columnShare.weight;
                out[x - rect.x0] += sum * rowShare.weight;
            }
        }
    });
}

void BitmapSource::copyDecoded(Raster& raster, const PixelRect& rect, const WorkingSpace& space) const
{
    auto shiftX = static_cast<long long>(space.offsetX), shiftY = static_cast<long long>(space.offsetY);
    PixelRect inside = rect.intersection({ shiftX, shiftY, shiftX + m_bitmap->width(), shiftY + m_bitmap->height() });
    raster.fillOutside(rect, inside, splat(0));
    Raster::forEachRow(inside, [&](long long y) {
        const std::uint8_t* source = frameworkRow(y - shiftY) + (inside.x0 - shiftX) * 4;
        SRGBTransfer::decodeRow(source, raster.pixel(inside.x0, y), inside.width());
    });
}
