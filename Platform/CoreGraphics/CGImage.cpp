#include "CoreGraphics/CGImage.h"

#include "CoreGraphics/CGPixelMemory.h"
#include "Foundation/KernelThreads.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iostream>

namespace {

// From this many pixels a scan of the whole picture is shared out over the cores.
constexpr double kPixelsScannedInParallel = 1024.0 * 1024;

// Cairo's own limit for image surfaces.
constexpr int maximumSide = 32767;
// Below this a copy is quicker on one core than handed out.
constexpr double kParallelCopyPixels = 1 << 18;

bool isValidSize(int width, int height)
{
    if (width >= 0 && height >= 0 && width <= maximumSide && height <= maximumSide)
        return true;
    std::cerr << "CGImage: cannot create a " << width << " x " << height << " bitmap\n";
    return false;
}

std::uint8_t premultiply(std::uint8_t channel, std::uint8_t alpha)
{
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

std::uint8_t unpremultiply(std::uint8_t channel, std::uint8_t alpha)
{
    return alpha == 0 ? 0 : static_cast<std::uint8_t>(std::min(255, (channel * 255 + alpha / 2) / alpha));
}

// A photo's copy goes over every core: most of its time is the first touch
// of fresh memory, which the cores take in parallel.
void copyRows(std::uint8_t* destination, std::size_t destinationStride, const std::uint8_t* source, std::size_t sourceStride, int width, int height)
{
    auto copy = [=](std::size_t begin, std::size_t end) {
        for (std::size_t y = begin; y < end; ++y)
            std::memcpy(destination + y * destinationStride, source + y * sourceStride, static_cast<std::size_t>(width) * 4);
    };
    if (double(width) * height < kParallelCopyPixels)
        copy(0, static_cast<std::size_t>(height));
    else
        KernelThreads::parallelFor(static_cast<std::size_t>(height), copy);
}

} // namespace

CGImage::CGImage(cairo_surface_t* adoptedImageSurface)
    : m_surface(adoptedImageSurface)
{
}

CGImage::~CGImage()
{
    cairo_surface_destroy(m_surface);
}

std::shared_ptr<CGImage> CGImage::create(int width, int height)
{
    return create(width, height, [](std::uint8_t*, std::size_t) {});
}

std::shared_ptr<CGImage> CGImage::create(int width, int height, const PixelWriter& writer)
{
    return create(width, height, writer, CGPixelMemory::Contents::cleared);
}

std::shared_ptr<CGImage> CGImage::create(int width, int height, const PixelWriter& writer, CGPixelMemory::Contents contents)
{
    if (!isValidSize(width, height))
        return nullptr;
    cairo_surface_t* surface = CGPixelMemory::createSurface(width, height, contents);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        std::cerr << "CGImage: out of memory for a " << width << " x " << height << " bitmap\n";
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    writer(cairo_image_surface_get_data(surface), static_cast<std::size_t>(cairo_image_surface_get_stride(surface)));
    cairo_surface_mark_dirty(surface);
    return std::make_shared<CGImage>(surface);
}

std::shared_ptr<CGImage> CGImage::create(int width, int height, const std::uint8_t* premultipliedBGRA, std::size_t bytesPerRow)
{
    if (!premultipliedBGRA)
        return nullptr;
    return create(width, height, [&](std::uint8_t* data, std::size_t stride) {
        copyRows(data, stride, premultipliedBGRA, bytesPerRow, width, height);
    }, CGPixelMemory::Contents::overwritten);
}

std::shared_ptr<CGImage> CGImage::createFromRGBA(int width, int height, const std::uint8_t* rgba, std::size_t bytesPerRow)
{
    if (!rgba)
        return nullptr;
    return create(width, height, [&](std::uint8_t* data, std::size_t stride) {
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* source = rgba + y * bytesPerRow;
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            for (int x = 0; x < width; ++x, source += 4) {
                std::uint8_t alpha = source[3];
                row[x] = std::uint32_t(alpha) << 24 | std::uint32_t(premultiply(source[0], alpha)) << 16
                    | std::uint32_t(premultiply(source[1], alpha)) << 8 | premultiply(source[2], alpha);
            }
        }
    });
}

std::shared_ptr<CGImage> CGImage::fromCairoSurface(cairo_surface_t* surface)
{
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        std::cerr << "CGImage: not an image surface\n";
        return nullptr;
    }
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        std::cerr << "CGImage: unsupported surface format " << format << "\n";
        return nullptr;
    }
    cairo_surface_flush(surface);
    const std::uint8_t* source = cairo_image_surface_get_data(surface);
    std::size_t sourceStride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    return create(width, height, [&](std::uint8_t* data, std::size_t stride) {
        copyRows(data, stride, source, sourceStride, width, height);
        if (format != CAIRO_FORMAT_RGB24)
            return;
        // RGB24 leaves the alpha byte undefined; an opaque bitmap is opaque.
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            for (int x = 0; x < width; ++x)
                row[x] |= 0xff000000u;
        }
    }, CGPixelMemory::Contents::overwritten);
}

std::shared_ptr<CGImage> CGImage::fromPNGFile(const std::string& path)
{
    cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
        std::cerr << "CGImage: cannot read PNG \"" << path << "\": " << cairo_status_to_string(cairo_surface_status(loaded)) << "\n";
        cairo_surface_destroy(loaded);
        return nullptr;
    }
    auto image = fromCairoSurface(loaded);
    cairo_surface_destroy(loaded);
    return image;
}

int CGImage::width() const
{
    return cairo_image_surface_get_width(m_surface);
}

int CGImage::height() const
{
    return cairo_image_surface_get_height(m_surface);
}

std::size_t CGImage::bytesPerRow() const
{
    return static_cast<std::size_t>(cairo_image_surface_get_stride(m_surface));
}

const std::uint8_t* CGImage::data() const
{
    return cairo_image_surface_get_data(m_surface);
}

CGImage::Pixel CGImage::pixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return {};
    std::uint32_t value = reinterpret_cast<const std::uint32_t*>(data() + y * bytesPerRow())[x];
    auto alpha = static_cast<std::uint8_t>(value >> 24);
    return {
        unpremultiply(static_cast<std::uint8_t>(value >> 16), alpha),
        unpremultiply(static_cast<std::uint8_t>(value >> 8), alpha),
        unpremultiply(static_cast<std::uint8_t>(value), alpha),
        alpha,
    };
}

bool CGImage::writePNG(const std::string& path) const
{
    cairo_status_t status = cairo_surface_write_to_png(m_surface, path.c_str());
    if (status == CAIRO_STATUS_SUCCESS)
        return true;
    std::cerr << "CGImage: cannot write PNG \"" << path << "\": " << cairo_status_to_string(status) << "\n";
    return false;
}

CGRect CGImage::inkBounds() const
{
    std::call_once(m_inkBoundsFound, [this] { m_inkBounds = findInkBounds(); });
    return m_inkBounds;
}

bool CGImage::isOpaque() const
{
    std::call_once(m_opacityFound, [this] { m_isOpaque = findOpaque(); });
    return m_isOpaque;
}

bool CGImage::findOpaque() const
{
    return !anyRow([columns = width()](const std::uint32_t* row) {
        std::uint32_t alphas = 0xff000000u;
        for (int x = 0; x < columns; ++x)
            alphas &= row[x];
        return alphas >> 24 != 255;
    });
}

bool CGImage::hasInk() const
{
    std::call_once(m_inkFound, [this] { m_hasInk = findInk(); });
    return m_hasInk;
}

bool CGImage::findInk() const
{
    return anyRow([columns = width()](const std::uint32_t* row) {
        return std::any_of(row, row + columns, [](std::uint32_t pixel) { return (pixel >> 24) != 0; });
    });
}

// Whether any row of ARGB32 pixels (alpha the high byte) passes the test;
// a big picture is shared out over the cores, each part stopping once any has found one.
bool CGImage::anyRow(const std::function<bool(const std::uint32_t* row)>& test) const
{
    std::atomic<bool> found { false };
    auto scan = [&](std::size_t begin, std::size_t end) {
        for (std::size_t y = begin; y < end && !found.load(std::memory_order_relaxed); ++y) {
            if (test(reinterpret_cast<const std::uint32_t*>(data() + y * bytesPerRow())))
                found = true;
        }
    };
    if (double(width()) * height() >= kPixelsScannedInParallel)
        KernelThreads::parallelFor(static_cast<std::size_t>(height()), scan);
    else
        scan(0, static_cast<std::size_t>(height()));
    return found;
}

CGRect CGImage::findInkBounds() const
{
    int top = height(), bottom = -1, left = width(), right = -1;
    for (int y = 0; y < height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data() + std::size_t(y) * bytesPerRow());
        auto inked = [row](int x) { return (row[x] >> 24) != 0; }; // alpha is the high byte of ARGB32
        int first = 0;
        while (first < width() && !inked(first))
            ++first;
        if (first == width())
            continue;
        int last = width() - 1;
        while (!inked(last))
            --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (bottom < 0)
        return CGRectZero;
    return CGRectMake(left, top, right - left + 1, bottom - top + 1);
}
