#pragma once

#include "CoreGraphics/CGGeometry.h"

#include "CoreGraphics/CGPixelMemory.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// An immutable bitmap: premultiplied BGRA, 8 bits a channel (Cairo's ARGB32
// in memory). Copies of the shared_ptr share the pixels; nothing changes
// them after creation.
class CGImage {
public:
    // One pixel with straight alpha, as tests and colour pickers want it.
    struct Pixel {
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        std::uint8_t a = 0;
        bool operator==(const Pixel&) const = default;
    };

    using PixelWriter = std::function<void(std::uint8_t* premultipliedBGRA, std::size_t bytesPerRow)>;

    // A transparent image; none (with a message on stderr) for a size Cairo cannot hold.
    static std::shared_ptr<CGImage> create(int width, int height);
    // The writer fills the fresh buffer in place, so producers need no copy.
    static std::shared_ptr<CGImage> create(int width, int height, const PixelWriter& writer);
    static std::shared_ptr<CGImage> create(int width, int height, const std::uint8_t* premultipliedBGRA, std::size_t bytesPerRow);
    // From straight-alpha RGBA bytes, the layout decoders produce.
    static std::shared_ptr<CGImage> createFromRGBA(int width, int height, const std::uint8_t* rgba, std::size_t bytesPerRow);
    // A copy of the surface's pixels as they are now.
    static std::shared_ptr<CGImage> fromCairoSurface(cairo_surface_t* surface);
    // None, with a message on stderr, when the file is missing or not a PNG.
    static std::shared_ptr<CGImage> fromPNGFile(const std::string& path);

    explicit CGImage(cairo_surface_t* adoptedImageSurface);
    CGImage(const CGImage&) = delete;
    CGImage& operator=(const CGImage&) = delete;
    ~CGImage();

    int width() const;
    int height() const;
    std::size_t bytesPerRow() const;
    const std::uint8_t* data() const;

    // Transparent black outside the image.
    Pixel pixelAt(int x, int y) const;
    bool writePNG(const std::string& path) const;
    // The smallest rectangle of pixels (top-left origin) outside which every
    // pixel is fully transparent; CGRectZero when all are. Found once.
    CGRect inkBounds() const;
    // Whether every pixel is fully opaque. Found once.
    bool isOpaque() const;
    // Whether any pixel is not fully transparent. Found once, stopping at the first.
    bool hasInk() const;

    // For drawing only: the surface must not be changed.
    cairo_surface_t* cairoSurface() const { return m_surface; }

private:
    static std::shared_ptr<CGImage> create(int width, int height, const PixelWriter& writer, CGPixelMemory::Contents contents);
    CGRect findInkBounds() const;
    bool findOpaque() const;
    bool findInk() const;
    bool anyRow(const std::function<bool(const std::uint32_t* row)>& test) const;

    cairo_surface_t* m_surface;
    mutable std::once_flag m_inkBoundsFound;
    mutable CGRect m_inkBounds = CGRectZero;
    mutable std::once_flag m_opacityFound;
    mutable bool m_isOpaque = false;
    mutable std::once_flag m_inkFound;
    mutable bool m_hasInk = false;
};
