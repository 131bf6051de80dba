#include "PhotosUI/JPEGStripJoiner.h"
#include "PhotosUI/PhotoEncoder.h"
#include "PhotosUI/StripJPEGEncoder.h"
#include "PhotosUI/VipsStartup.h"
#include "UIKit/Graphics/UIImage.h"

#include <gtest/gtest.h>
#include <vips/vips8>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Soft detail with fine grain, so every block has real coefficients and
// the entropy-coded data holds stuffed 0xFF bytes.
vips::VImage photoLike(int width, int height)
{
    VipsStartup::ensureStarted();
    vips::VImage xy = vips::VImage::xyz(width, height);
    vips::VImage grain = vips::VImage::gaussnoise(width, height, vips::VImage::option()->set("sigma", 30.0)).gaussblur(1.0);
    vips::VImage red = xy[0] * 3 + grain + 60;
    vips::VImage green = xy[1] * 2 - grain + 120;
    vips::VImage blue = (xy[0] + xy[1]) + grain * 2 + 90;
    return vips::VImage::bandjoin({ red, green, blue })
        .cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .copy_memory();
}

Bytes bytesOf(VipsBlob* blob)
{
    std::size_t length = 0;
    const auto* data = static_cast<const std::uint8_t*>(vips_blob_get(blob, &length));
    Bytes bytes(data, data + length);
    vips_area_unref(VIPS_AREA(blob));
    return bytes;
}

// libvips alone, in one call: the pixels every strip encoding must match.
Bytes singleCall(const vips::VImage& picture, int quality)
{
    return bytesOf(picture.jpegsave_buffer(vips::VImage::option()->set("Q", quality)->set("strip", true)));
}

// A strip as the encoder makes it, with settings a test may spoil.
struct StripSettings {
    int quality = 92;
    int restartInterval = -1; // -1: one MCU row
    bool progressive = false;
};

Bytes stripJPEG(const vips::VImage& picture, int top, int height, StripSettings settings = {})
{
    int mcusPerRow = (picture.width() + 7) / 8;
    return bytesOf(picture.extract_area(0, top, picture.width(), height)
                       .jpegsave_buffer(vips::VImage::option()
                                            ->set("Q", settings.quality)
                                            ->set("strip", true)
                                            ->set("subsample_mode", VIPS_FOREIGN_SUBSAMPLE_OFF)
                                            ->set("interlace", settings.progressive)
                                            ->set("restart_interval", settings.restartInterval < 0 ? mcusPerRow : settings.restartInterval)));
}

Bytes decodedPixels(const Bytes& jpeg, int* width = nullptr, int* height = nullptr)
{
    vips::VImage image = vips::VImage::new_from_buffer(jpeg.data(), jpeg.size(), "").copy_memory();
    if (width)
        *width = image.width();
    if (height)
        *height = image.height();
    std::size_t length = 0;
    void* pixels = image.write_to_memory(&length);
    Bytes copy(static_cast<std::uint8_t*>(pixels), static_cast<std::uint8_t*>(pixels) + length);
    g_free(pixels);
    return copy;
}

// The markers of a file in order, the segments' contents and the entropy-
// coded data skipped; restart markers as 0xD0 to 0xD7.
std::vector<std::uint8_t> markersOf(const Bytes& jpeg)
{
    std::vector<std::uint8_t> markers;
    bool inScan = false;
    for (std::size_t at = 0; at + 1 < jpeg.size();) {
        if (jpeg[at] != 0xFF || jpeg[at + 1] == 0x00 || jpeg[at + 1] == 0xFF) {
            at += jpeg[at] == 0xFF && jpeg[at + 1] == 0x00 ? 2 : 1;
            continue;
        }
        std::uint8_t marker = jpeg[at + 1];
        markers.push_back(marker);
        bool standalone = marker == 0xD8 || marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD7);
        if (!standalone && inScan)
            return markers;
        std::size_t length = standalone ? 0 : std::size_t(jpeg[at + 2] << 8 | jpeg[at + 3]);
        inScan = inScan || marker == 0xDA;
        at += 2 + length;
    }
    return markers;
}

::testing::AssertionResult isOneImageWithRestartsInOrder(const Bytes& jpeg, int expectedRestarts)
{
    std::vector<std::uint8_t> markers = markersOf(jpeg);
    int starts = 0;
    int ends = 0;
    int restarts = 0;
    for (std::uint8_t marker : markers) {
        starts += marker == 0xD8;
        ends += marker == 0xD9;
        if (marker >= 0xD0 && marker <= 0xD7) {
            if (marker != 0xD0 + restarts % 8)
                return ::testing::AssertionFailure() << "restart " << restarts << " is numbered " << int(marker - 0xD0);
            ++restarts;
        }
    }
    if (starts != 1 || ends != 1 || markers.front() != 0xD8 || markers.back() != 0xD9)
        return ::testing::AssertionFailure() << starts << " starts and " << ends << " ends of image";
    if (restarts != expectedRestarts)
        return ::testing::AssertionFailure() << restarts << " restarts instead of " << expectedRestarts;
    return ::testing::AssertionSuccess();
}

std::vector<JPEGStripJoiner::Strip> views(const std::vector<Bytes>& strips)
{
    return { strips.begin(), strips.end() };
}

TEST(StripJPEGEncoderTest, StripsJoinIntoTheSamePixelsAsOneCall)
{
    struct Case {
        int width;
        int height;
        int quality;
        int stripHeight; // 0: the encoder's own choice
    };
    const Case cases[] = {
        { 64, 16, 92, 16 }, // one MCU row, one strip
        { 48, 16, 75, 16 }, // one MCU row of subsampled chroma
        { 100, 50, 92, 16 }, // last strip of 2 rows
        { 37, 333, 92, 32 }, // width not a whole block, over 8 restarts
        { 37, 333, 75, 48 },
        { 203, 77, 60, 16 },
        { 2000, 1500, 92, 0 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.width) + "x" + std::to_string(test.height) + " Q" + std::to_string(test.quality) + " in strips of "
            + std::to_string(test.stripHeight));
        vips::VImage picture = photoLike(test.width, test.height);
        StripJPEGEncoder encoder(test.quality);
        Bytes joined = test.stripHeight > 0 ? encoder.encodeInStrips(picture, test.stripHeight) : encoder.encode(picture);

        int width = 0;
        int height = 0;
        EXPECT_EQ(decodedPixels(joined, &width, &height), decodedPixels(singleCall(picture, test.quality)));
        EXPECT_EQ(width, test.width);
        EXPECT_EQ(height, test.height);
        int mcuHeight = test.quality < 90 ? 16 : 8;
        EXPECT_TRUE(isOneImageWithRestartsInOrder(joined, (test.height + mcuHeight - 1) / mcuHeight - 1));
    }
}

TEST(StripJPEGEncoderTest, SmallPicturesAreEncodedInOneCall)
{
    EXPECT_EQ(StripJPEGEncoder::stripHeightFor(800, 600), 0);
    EXPECT_EQ(StripJPEGEncoder::stripHeightFor(100000, 16), 0);
    EXPECT_EQ(StripJPEGEncoder::stripHeightFor(4032, 3024) % 16, 0);
    EXPECT_LT(StripJPEGEncoder::stripHeightFor(4032, 3024), 3024);

    vips::VImage picture = photoLike(120, 80);
    Bytes whole = StripJPEGEncoder(92).encode(picture);
    EXPECT_TRUE(isOneImageWithRestartsInOrder(whole, 0));
    EXPECT_EQ(decodedPixels(whole), decodedPixels(singleCall(picture, 92)));
}

TEST(JPEGStripJoinerTest, DropsFillBytesBeforeMarkers)
{
    vips::VImage picture = photoLike(40, 48);
    std::vector<Bytes> strips { stripJPEG(picture, 0, 16), stripJPEG(picture, 16, 32) };
    auto plain = JPEGStripJoiner::join(views(strips));
    ASSERT_TRUE(plain);

    // Fill bytes before each restart marker and the end of the second strip's scan.
    Bytes& second = strips[1];
    for (std::size_t at = second.size() - 2; at > 0; --at) {
        bool marker = second[at] == 0xFF && ((second[at + 1] >= 0xD0 && second[at + 1] <= 0xD7) || second[at + 1] == 0xD9);
        if (marker)
            second.insert(second.begin() + static_cast<std::ptrdiff_t>(at), { 0xFF, 0xFF });
        if (second[at] == 0xFF && second[at + 1] == 0xDA)
            break;
    }
    auto filled = JPEGStripJoiner::join(views(strips));
    ASSERT_TRUE(filled);
    EXPECT_EQ(*filled, *plain);
    EXPECT_EQ(decodedPixels(*filled), decodedPixels(singleCall(picture, 92)));
}

TEST(JPEGStripJoinerTest, RefusesStripsThatDoNotFitTogether)
{
    vips::VImage picture = photoLike(40, 64);
    Bytes top = stripJPEG(picture, 0, 32);
    Bytes bottom = stripJPEG(picture, 32, 32);
    Bytes cutShort(bottom.begin(), bottom.end() - 10);
    Bytes trailingMarker = bottom;
    trailingMarker.insert(trailingMarker.end() - 2, { 0xFF, 0xDC, 0x00, 0x04, 0x00, 0x20 });
    struct Case {
        const char* name;
        std::vector<Bytes> strips;
    };
    const std::vector<Case> cases = {
        { "no strips", {} },
        { "other quality", { top, stripJPEG(picture, 32, 32, { .quality = 80 }) } },
        { "progressive", { top, stripJPEG(picture, 32, 32, { .progressive = true }) } },
        { "no restart markers", { stripJPEG(picture, 0, 32, { .restartInterval = 0 }), stripJPEG(picture, 32, 32, { .restartInterval = 0 }) } },
        { "interval across strips", { stripJPEG(picture, 0, 32, { .restartInterval = 3 }), stripJPEG(picture, 32, 32, { .restartInterval = 3 }) } },
        { "part of an MCU row", { stripJPEG(picture, 0, 12), stripJPEG(picture, 12, 52) } },
        { "other width", { top, stripJPEG(picture.extract_area(0, 0, 32, 64).copy_memory(), 32, 32) } },
        { "cut short", { top, cutShort } },
        { "marker after the scan", { top, trailingMarker } },
        { "not a JPEG", { top, Bytes { 0x89, 'P', 'N', 'G' } } },
    };
    ASSERT_TRUE(JPEGStripJoiner::join(views({ top, bottom })));
    for (const Case& test : cases)
        EXPECT_FALSE(JPEGStripJoiner::join(views(test.strips))) << test.name;
}

TEST(PhotoEncoderStripsTest, EncodesALargePictureInStripsAsOneCallWould)
{
    vips::VImage picture = photoLike(1280, 816);
    vips::VImage rgba = picture.bandjoin_const({ 255 }).copy_memory();
    auto bitmap = CGImage::createFromRGBA(rgba.width(), rgba.height(), static_cast<const std::uint8_t*>(rgba.data()), std::size_t(rgba.width()) * 4);
    struct Case {
        UIImageOrientation orientation;
        vips::VImage upright;
    };
    const Case cases[] = {
        { UIImageOrientation::up, picture },
        { UIImageOrientation::right, picture.rot(VIPS_ANGLE_D90).copy_memory() },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(PhotoEncoder::exifOrientation(test.orientation));
        std::string reason;
        auto encoded = PhotoEncoder::encode(UIImage(bitmap, 1, test.orientation), &reason);
        ASSERT_TRUE(encoded) << reason;
        EXPECT_EQ(encoded->extension, ".jpg");
        int mcuRows = (test.upright.height() + 7) / 8;
        EXPECT_TRUE(isOneImageWithRestartsInOrder(encoded->bytes, mcuRows - 1));
        EXPECT_EQ(decodedPixels(encoded->bytes), decodedPixels(singleCall(test.upright, PhotoEncoder::jpegQuality)));
    }
}

} // namespace
