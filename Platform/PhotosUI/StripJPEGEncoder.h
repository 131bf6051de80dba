#pragma once

#include <vips/vips8>

#include <cstdint>
#include <vector>

// Encodes a picture as one baseline JPEG on all cores. libjpeg encodes on
// one core, so the picture is cut into horizontal strips of whole MCU rows,
// libvips encodes them at once with the same tables and a restart marker
// after every MCU row, and JPEGStripJoiner joins them. The pixels are the
// same as one call to libvips would give; only the entropy coding restarts.
// A small picture, or strips that will not join, take that one call.
class StripJPEGEncoder {
public:
    // Quality 1 to 100; chroma is subsampled below 90, as libvips does by default.
    explicit StripJPEGEncoder(int quality);

    // The picture must be 8-bit sRGB, its pixels in memory or made region
    // by region, so that each strip reads its own rows only and nothing is
    // copied. Throws vips::VError when libvips fails.
    std::vector<std::uint8_t> encode(const vips::VImage& picture) const;

    // In strips of the given height, rounded up to whole MCU rows, whatever
    // the picture's size.
    std::vector<std::uint8_t> encodeInStrips(const vips::VImage& picture, int stripHeight) const;

    // The strip height encode() uses for a picture of that size; 0 when it
    // encodes the picture in one call.
    static int stripHeightFor(int width, int height);

private:
    struct EncodedStrip;

    std::vector<std::uint8_t> encodeWhole(const vips::VImage& picture) const;
    EncodedStrip encodeStrip(const vips::VImage& picture, int firstRow, int rowCount) const;
    bool subsamplesChroma() const;
    int mcuWidth() const;

    int m_quality;
};
