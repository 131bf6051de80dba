#include "PhotosUI/PhotoEncoder.h"

#include "Foundation/KernelThreads.h"
#include "PhotosUI/VipsCall.h"
#include "PhotosUI/VipsStartup.h"

#include <vips/vips8>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// The picture as the encoder takes it: straight RGB when every pixel is
// opaque, straight RGBA otherwise. Left uninitialised until filled: a
// zeroed 12 MP buffer costs as much as the conversion.
struct StraightPixels {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t length = 0;
    int bands = 3;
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

bool isOpaque(const CGImage& bitmap)
{
    std::atomic<bool> opaque { true };
    KernelThreads::parallelFor(static_cast<std::size_t>(bitmap.height()), [&](std::size_t begin, std::size_t end) {
        for (std::size_t y = begin; y < end && opaque.load(std::memory_order_relaxed); ++y) {
            const std::uint8_t* bgra = rowOf(bitmap, y);
            for (int x = 0; x < bitmap.width(); ++x) {
                if (bgra[4 * x + 3] != 255) {
                    opaque = false;
                    break;
                }
            }
        }
    });
    return opaque;
}

void writeRow(const std::uint8_t* bgra, int width, int bands, std::uint8_t* out)
{
    for (int x = 0; x < width; ++x, bgra += 4, out += bands) {
        std::uint32_t alpha = bgra[3];
        if (bands == 4)
            out[3] = static_cast<std::uint8_t>(alpha);
        if (alpha == 255) {
            out[0] = bgra[2];
            out[1] = bgra[1];
            out[2] = bgra[0];
        } else if (alpha == 0) {
            out[0] = out[1] = out[2] = 0;
        } else {
            out[0] = unpremultiplied(bgra[2], alpha);
            out[1] = unpremultiplied(bgra[1], alpha);
            out[2] = unpremultiplied(bgra[0], alpha);
        }
    }
}

StraightPixels straightPixels(const CGImage& bitmap)
{
    StraightPixels pixels;
    pixels.bands = isOpaque(bitmap) ? 3 : 4;
    std::size_t rowLength = std::size_t(bitmap.width()) * pixels.bands;
    pixels.length = rowLength * bitmap.height();
    pixels.bytes.reset(new std::uint8_t[pixels.length]);
    std::uint8_t* out = pixels.bytes.get();
    KernelThreads::parallelFor(static_cast<std::size_t>(bitmap.height()), [&](std::size_t begin, std::size_t end) {
        for (std::size_t y = begin; y < end; ++y)
            writeRow(rowOf(bitmap, y), bitmap.width(), pixels.bands, out + y * rowLength);
    });
    return pixels;
}

vips::VImage wrapped(const StraightPixels& pixels, int width, int height)
{
    return VipsCall::run([&](VipsImage** out) {
        *out = vips_image_new_from_memory(pixels.bytes.get(), pixels.length, width, height, pixels.bands, VIPS_FORMAT_UCHAR);
        return *out ? 0 : -1;
    });
}

vips::VImage upright(const vips::VImage& stored, UIImageOrientation orientation)
{
    vips::VImage tagged = VipsCall::run([&](VipsImage** out) {
        return vips_copy(stored.get_image(), out, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr);
    });
    vips_image_set_int(tagged.get_image(), VIPS_META_ORIENTATION, PhotoEncoder::exifOrientation(orientation));
    return VipsCall::run([&](VipsImage** out) { return vips_autorot(tagged.get_image(), out, nullptr); });
}

std::vector<std::uint8_t> saved(const vips::VImage& image, bool opaque)
{
    void* buffer = nullptr;
    std::size_t length = 0;
    int status = opaque
        ? vips_jpegsave_buffer(image.get_image(), &buffer, &length, "Q", PhotoEncoder::jpegQuality, "strip", TRUE, nullptr)
        : vips_pngsave_buffer(image.get_image(), &buffer, &length, "strip", TRUE, nullptr);
    if (status != 0)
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
        StraightPixels pixels = straightPixels(*bitmap);
        bool opaque = pixels.bands == 3;
        vips::VImage stored = wrapped(pixels, bitmap->width(), bitmap->height());
        return EncodedPhoto { saved(upright(stored, image.imageOrientation()), opaque), opaque ? ".jpg" : ".png" };
    } catch (const vips::VError& error) {
        *reason = "the picture could not be encoded: " + firstLine(error.what());
        vips_error_clear();
        return std::nullopt;
    }
}
