#include "QuartzCore/CAOpaqueCore.h"

#include "Foundation/KernelThreads.h"

#include <atomic>
#include <cmath>
#include <cstdint>

namespace {

bool opaqueAt(cairo_surface_t* surface, int x, int y)
{
    const unsigned char* row = cairo_image_surface_get_data(surface) + std::ptrdiff_t(y) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x] >> 24 == 255;
}

// User space to the surface's pixels: the pattern's matrix, then the
// surface's own scale and offset.
cairo_matrix_t userToPixels(cairo_pattern_t* drawing, cairo_surface_t* surface)
{
    cairo_matrix_t matrix;
    cairo_pattern_get_matrix(drawing, &matrix);
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
    cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
    cairo_matrix_t device;
    cairo_matrix_init(&device, scaleX, 0, 0, scaleY, offsetX, offsetY);
    cairo_matrix_multiply(&matrix, &matrix, &device);
    return matrix;
}

} // namespace

std::optional<CGRect> CAOpaqueCore::of(cairo_pattern_t* drawing, CGRect extent)
{
    cairo_surface_t* surface = nullptr;
    if (!drawing || cairo_pattern_get_surface(drawing, &surface) != CAIRO_STATUS_SUCCESS || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE
        || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 || CGRectIsEmpty(extent))
        return std::nullopt;
    cairo_surface_flush(surface);
    cairo_matrix_t toPixels = userToPixels(drawing, surface);
    if (toPixels.xy != 0 || toPixels.yx != 0 || !(toPixels.xx > 0) || !(toPixels.yy > 0))
        return std::nullopt;
    double centreX = CGRectGetMidX(extent), centreY = CGRectGetMidY(extent);
    cairo_matrix_transform_point(&toPixels, &centreX, &centreY);
    auto rect = opaqueRectAbout(surface, static_cast<int>(std::floor(centreX)), static_cast<int>(std::floor(centreY)));
    if (!rect || !isOpaque(surface, *rect))
        return std::nullopt;
    // One pixel in from the opaque edge, so the clip's soft edge lies on opaque pixels.
    double x0 = rect->x0 + 1, y0 = rect->y0 + 1, x1 = rect->x1 - 1, y1 = rect->y1 - 1;
    if (x1 <= x0 || y1 <= y0)
        return std::nullopt;
    cairo_matrix_t toUser = toPixels;
    cairo_matrix_invert(&toUser);
    cairo_matrix_transform_point(&toUser, &x0, &y0);
    cairo_matrix_transform_point(&toUser, &x1, &y1);
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

// The run of opaque pixels through the centre across, and the run down:
// the rectangle they span, if the centre is opaque at all.
std::optional<CAOpaqueCore::PixelRect> CAOpaqueCore::opaqueRectAbout(cairo_surface_t* surface, int centreX, int centreY)
{
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    if (centreX < 0 || centreY < 0 || centreX >= width || centreY >= height || !opaqueAt(surface, centreX, centreY))
        return std::nullopt;
    PixelRect rect { centreX, centreY, centreX + 1, centreY + 1 };
    while (rect.x0 > 0 && opaqueAt(surface, rect.x0 - 1, centreY))
        --rect.x0;
    while (rect.x1 < width && opaqueAt(surface, rect.x1, centreY))
        ++rect.x1;
    while (rect.y0 > 0 && opaqueAt(surface, centreX, rect.y0 - 1))
        --rect.y0;
    while (rect.y1 < height && opaqueAt(surface, centreX, rect.y1))
        ++rect.y1;
    return rect;
}

// A photo's worth of pixels: the rows are read straight, not through Cairo.
bool CAOpaqueCore::isOpaque(cairo_surface_t* surface, const PixelRect& rect)
{
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::ptrdiff_t stride = cairo_image_surface_get_stride(surface);
    std::atomic<bool> opaque { true };
    KernelThreads::parallelFor(static_cast<std::size_t>(rect.y1 - rect.y0), [&](std::size_t begin, std::size_t end) {
        for (std::size_t row = begin; row < end && opaque.load(std::memory_order_relaxed); ++row) {
            const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + (rect.y0 + std::ptrdiff_t(row)) * stride);
            std::uint32_t alphas = 0xff000000u;
            for (int x = rect.x0; x < rect.x1; ++x)
                alphas &= pixels[x];
            if (alphas >> 24 != 255)
                opaque = false;
        }
    });
    return opaque;
}
