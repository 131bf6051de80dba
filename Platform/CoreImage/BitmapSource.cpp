#include "CoreImage/BitmapSource.h"

#include "CoreImage/AxisFootprints.h"
#include "CoreImage/CIImage.h"
#include "CoreImage/ReducedBitmapCache.h"
#include "CoreImage/SRGBTransfer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {


bool isWholePixelShift(const WorkingSpace& space)
{
    auto whole = [](double offset) { return offset == std::floor(offset) && std::fabs(offset) < double(PixelRect::farAway); };
    return space.scaleX == 1 && space.scaleY == 1 && whole(space.offsetX) && whole(space.offsetY);
}

} // namespace

BitmapSource::BitmapSource(std::shared_ptr<CGImage> bitmap, bool edgesExtended)
    : m_bitmap(std::move(bitmap))
    , m_edgesExtended(edgesExtended)
{
}

CGRect BitmapSource::extent() const
{
    return m_edgesExtended ? CGRectInfinite : CGRectMake(0, 0, m_bitmap->width(), m_bitmap->height());
}

std::shared_ptr<const RecipeSource> BitmapSource::extendedPastEdges() const
{
    if (m_bitmap->width() < 1 || m_bitmap->height() < 1)
        return nullptr;
    return std::make_shared<BitmapSource>(m_bitmap, true);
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
    if (footprint.area() <= ReducedBitmapCache::mostPixelsOfOne) {
        ReducedBitmapCache::render({ m_bitmap, m_edgesExtended }, space, footprint,
            [this, &space](Raster& whole, const PixelRect& all) { reduce(whole, all, space); }, raster, rect);
        if (m_edgesExtended)
            reduceAround(raster, rect, footprint, space);
        return;
    }
    reduce(raster, rect, space);
}

void BitmapSource::reduceAround(Raster& raster, const PixelRect& rect, const PixelRect& footprint, const WorkingSpace& space) const
{
    PixelRect inside = rect.intersection(footprint);
    if (inside.isEmpty()) {
        reduce(raster, rect, space);
        return;
    }
    // The bands of rect below, above, left and right of the footprint.
    const PixelRect around[] = {
        { rect.x0, rect.y0, rect.x1, inside.y0 },
        { rect.x0, inside.y1, rect.x1, rect.y1 },
        { rect.x0, inside.y0, inside.x0, inside.y1 },
        { inside.x1, inside.y0, rect.x1, inside.y1 },
    };
    for (const PixelRect& band : around) {
        if (!band.isEmpty())
            reduce(raster, band, space);
    }
}

// The working pixels the bitmap's own pixels reach, extended or not.
PixelRect BitmapSource::reducedFootprint(const WorkingSpace& space) const
{
    CGRect covered = space.toWorking(CGRectMake(0, 0, m_bitmap->width(), m_bitmap->height()));
    return { static_cast<long long>(std::floor(CGRectGetMinX(covered))), static_cast<long long>(std::floor(CGRectGetMinY(covered))),
        static_cast<long long>(std::ceil(CGRectGetMaxX(covered))), static_cast<long long>(std::ceil(CGRectGetMaxY(covered))) };
}

void BitmapSource::reduce(Raster& raster, const PixelRect& rect, const WorkingSpace& space) const
{
    AxisFootprints columns(rect.x0, rect.width(), space.scaleX, space.offsetX, { 0, 1, false, 0, m_bitmap->width() - 1, m_edgesExtended });
    AxisFootprints rows(rect.y0, rect.height(), space.scaleY, space.offsetY, { 0, 1, false, 0, m_bitmap->height() - 1, m_edgesExtended });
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
    PixelRect bitmap { shiftX, shiftY, shiftX + m_bitmap->width(), shiftY + m_bitmap->height() };
    if (!m_edgesExtended) {
        PixelRect inside = rect.intersection(bitmap);
        raster.fillOutside(rect, inside, splat(0));
        Raster::forEachRow(inside, [&](long long y) {
            const std::uint8_t* source = frameworkRow(y - shiftY) + (inside.x0 - shiftX) * 4;
            SRGBTransfer::decodeRow(source, raster.pixel(inside.x0, y), inside.width());
        });
        return;
    }
    // Each row reads its nearest bitmap row; columns past the sides repeat the side pixels.
    long long first = std::clamp(rect.x0, bitmap.x0, bitmap.x1 - 1), last = std::clamp(rect.x1 - 1, bitmap.x0, bitmap.x1 - 1);
    bool spanInside = first >= rect.x0 && last < rect.x1;
    Raster::forEachRow(rect, [&](long long y) {
        const std::uint8_t* source = frameworkRow(std::clamp(y, bitmap.y0, bitmap.y1 - 1) - shiftY) + (first - shiftX) * 4;
        Float4* row = raster.pixel(rect.x0, y);
        if (!spanInside) {
            // The whole rect lies beside the bitmap: one side column, repeated.
            Float4 side;
            SRGBTransfer::decodeRow(source, &side, 1);
            std::fill(row, row + rect.width(), side);
            return;
        }
        Float4* decoded = row + (first - rect.x0);
        SRGBTransfer::decodeRow(source, decoded, last - first + 1);
        std::fill(row, decoded, decoded[0]);
        std::fill(decoded + (last - first + 1), row + rect.width(), decoded[last - first]);
    });
}
