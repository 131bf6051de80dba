#include "PhotosUI/PhotoEncoder.h"

#include "Foundation/KernelThreads.h"
#include "PhotosUI/StripJPEGEncoder.h"
#include "PhotosUI/VipsCall.h"
#include "PhotosUI/VipsStartup.h"

#include <vips/vips8>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// A translucent picture with straight alpha, as PNG takes it. Left
// uninitialised until filled: a zeroed 12 MP buffer costs as much as the
// conversion.
struct StraightRGBA {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t length = 0;
};

// Rounds c × 255 / a to nearest; a colour brighter than its alpha allows
// (never made by Cairo, possible in a hand-made bitmap) is clipped.
std::uint8_t unpremultiplied(std::uint32_t channel, std::uint32_t alpha)
{
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

const std::uint8_t* rowOf(const CGImage& bitmap, std::size_t y)
{
    return bitmap.data() + y * bitmap.bytesPerRow();
}

// Each row's alphas are ANDed together without a branch, which the
// compiler turns into vector code; the rows stop at the first translucent one.
bool isOpaque(const CGImage& bitmap)
{
    std::atomic<bool> opaque { true };
    int width = bitmap.width();
    KernelThreads::parallelFor(static_cast<std::size_t>(bitmap.height()), [&](std::size_t begin, std::size_t end) {
        for (std::size_t y = begin; y < end && opaque.load(std::memory_order_relaxed); ++y) {
            const std::uint8_t* bgra = rowOf(bitmap, y);
            std::uint8_t alphas = 255;
            for (int x = 0; x < width; ++x)
                alphas &= bgra[4 * x + 3];
            if (alphas != 255)
                opaque = false;
        }
    });
    return opaque;
}

void writeTranslucentRow(const std::uint8_t* bgra, int width, std::uint8_t* rgba)
{
    for (int x = 0; x < width; ++x, bgra += 4, rgba += 4) {
        std::uint32_t alpha = bgra[3];
        rgba[3] = static_cast<std::uint8_t>(alpha);
        if (alpha == 255) {
            rgba[0] = bgra[2];
            rgba[1] = bgra[1];
            rgba[2] = bgra[0];
        } else if (alpha == 0) {
            rgba[0] = rgba[1] = rgba[2] = 0;
        } else {
            rgba[0] = unpremultiplied(bgra[2], alpha);
            rgba[1] = unpremultiplied(bgra[1], alpha);
            rgba[2] = unpremultiplied(bgra[0], alpha);
        }
    }
}

// An opaque pixel's colours are straight already: they are only reordered.
void writeOpaqueRow(const std::uint8_t* bgra, int width, std::uint8_t* rgb)
{
    for (int x = 0; x < width; ++x, bgra += 4, rgb += 3) {
        rgb[0] = bgra[2];
        rgb[1] = bgra[1];
        rgb[2] = bgra[0];
    }
}

StraightRGBA straightRGBA(const CGImage& bitmap)
{
    StraightRGBA pixels;
    std::size_t rowLength = std::size_t(bitmap.width()) * 4;
    pixels.length = rowLength * bitmap.height();
    pixels.bytes.reset(new std::uint8_t[pixels.length]);
    KernelThreads::parallelFor(static_cast<std::size_t>(bitmap.height()), [&](std::size_t begin, std::size_t end) {
        for (std::size_t y = begin; y < end; ++y)
            writeTranslucentRow(rowOf(bitmap, y), bitmap.width(), pixels.bytes.get() + y * rowLength);
    });
    return pixels;
}

vips::VImage wrapped(const StraightRGBA& pixels, int width, int height)
{
    return VipsCall::run([&](VipsImage** out) {
        *out = vips_image_new_from_memory(pixels.bytes.get(), pixels.length, width, height, 4, VIPS_FORMAT_UCHAR);
        return *out ? 0 : -1;
    });
}

int writeOpaqueRegion(VipsRegion* region, void*, void* bitmap, void*, gboolean*)
{
    const auto& source = *static_cast<const CGImage*>(bitmap);
    const VipsRect& area = region->valid;
    for (int y = area.top; y < VIPS_RECT_BOTTOM(&area); ++y)
        writeOpaqueRow(rowOf(source, std::size_t(y)) + 4 * std::size_t(area.left), area.width, VIPS_REGION_ADDR(region, area.left, y));
    return 0;
}

// An opaque bitmap as straight RGB, made region by region as libvips reads
// it: no picture-sized buffer to allocate and fault in, and each strip of
// the encoder converts its own rows on its own thread. Valid while the
// bitmap lives.
vips::VImage opaqueRGBView(const CGImage& bitmap)
{
    VipsImage* view = vips_image_new();
    vips_image_init_fields(view, bitmap.width(), bitmap.height(), 3, VIPS_FORMAT_UCHAR, VIPS_CODING_NONE, VIPS_INTERPRETATION_sRGB, 1, 1);
    vips::VImage owned(view, vips::STEAL);
    if (vips_image_pipelinev(view, VIPS_DEMAND_STYLE_THINSTRIP, nullptr) != 0
        || vips_image_generate(view, nullptr, writeOpaqueRegion, nullptr, const_cast<CGImage*>(&bitmap), nullptr) != 0)
        throw vips::VError();
    return owned;
}

vips::VImage upright(const vips::VImage& stored, UIImageOrientation orientation)
{
    vips::VImage tagged = VipsCall::run([&](VipsImage** out) {
        return vips_copy(stored.get_image(), out, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr);
    });
    vips_image_set_int(tagged.get_image(), VIPS_META_ORIENTATION, PhotoEncoder::exifOrientation(orientation));
    return VipsCall::run([&](VipsImage** out) { return vips_autorot(tagged.get_image(), out, nullptr); });
}

// A picture that is not upright is turned into memory first, so that the
// strips are cut from the turned picture.
std::vector<std::uint8_t> jpegBytes(const CGImage& bitmap, UIImageOrientation orientation)
{
    StripJPEGEncoder encoder(PhotoEncoder::jpegQuality);
    vips::VImage picture = opaqueRGBView(bitmap);
    if (orientation == UIImageOrientation::up)
        return encoder.encode(picture);
    return encoder.encode(upright(picture, orientation).copy_memory());
}

std::vector<std::uint8_t> pngBytes(const CGImage& bitmap, UIImageOrientation orientation)
{
    StraightRGBA pixels = straightRGBA(bitmap);
    vips::VImage picture = upright(wrapped(pixels, bitmap.width(), bitmap.height()), orientation);
    void* buffer = nullptr;
    std::size_t length = 0;
    if (vips_pngsave_buffer(picture.get_image(), &buffer, &length, "strip", TRUE, nullptr) != 0)
        throw vips::VError();
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    std::vector<std::uint8_t> copy(bytes, bytes + length);
    g_free(buffer);
    return copy;
}

std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

} // namespace

int PhotoEncoder::exifOrientation(UIImageOrientation orientation)
{
    switch (orientation) {
    case UIImageOrientation::up:
        return 1;
    case UIImageOrientation::upMirrored:
        return 2;
    case UIImageOrientation::down:
        return 3;
    case UIImageOrientation::downMirrored:
        return 4;
    case UIImageOrientation::leftMirrored:
        return 5;
    case UIImageOrientation::right:
        return 6;
    case UIImageOrientation::rightMirrored:
        return 7;
    case UIImageOrientation::left:
        return 8;
    }
    return 1;
}

std::optional<EncodedPhoto> PhotoEncoder::encode(const UIImage& image, std::string* reason)
{
    auto bitmap = image.CGImage();
    if (!bitmap || bitmap->width() < 1 || bitmap->height() < 1) {
        *reason = "the picture has no pixels";
        return std::nullopt;
    }
    if (!VipsStartup::ensureStarted()) {
        *reason = "the image library could not start";
        return std::nullopt;
    }
    try {
        if (isOpaque(*bitmap))
            return EncodedPhoto { jpegBytes(*bitmap, image.imageOrientation()), ".jpg" };
        return EncodedPhoto { pngBytes(*bitmap, image.imageOrientation()), ".png" };
    } catch (const vips::VError& error) {
        *reason = "the picture could not be encoded: " + firstLine(error.what());
        vips_error_clear();
        return std::nullopt;
    }
}
