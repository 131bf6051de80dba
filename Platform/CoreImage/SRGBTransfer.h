#pragma once

#include "CoreImage/Float4.h"

#include <array>
#include <cstdint>

// The exact sRGB curve between 8-bit bitmaps and the linear-light working
// space, with tables for the hot paths.
class SRGBTransfer {
public:
    // Encoded value (0…1) to linear light; extended symmetrically beyond.
    static float toLinear(float encoded);
    static float toEncoded(float linear);

    // Premultiplied BGRA8 pixels to working pixels.
    static void decodeRow(const std::uint8_t* bgra, Float4* pixels, long long count);
    // Working pixels, clamped, to premultiplied BGRA8.
    static void encodeRow(const Float4* pixels, std::uint8_t* bgra, long long count);

private:
    // Rounds linear values in [0, 1] to their nearest 8-bit code, exactly:
    // a bucket of the unit interval gives the lowest code any of its values
    // rounds to, and the code's upper threshold says whether the value is past it.
    struct Encoding {
        // Buckets narrower than the closest two thresholds (3.0e-4 apart,
        // on the curve's straight start), so each holds at most one.
        static constexpr int buckets = 4096;
        std::array<std::uint8_t, buckets + 1> lowestCode;
        // threshold[c]: the least linear value that rounds to code c or above.
        std::array<float, 257> threshold;
    };

    static const std::array<float, 256>& decodingTable();
    static const Encoding& encoding();
    static Float4 decodePixel(const std::uint8_t* bgra, const std::array<float, 256>& table);
    // Codes of r, g, b, written in the order b, g, r.
    static void encodeColour(Float4 straight, std::uint8_t* bgr, const Encoding& encoding);
    static void encodePixel(Float4 pixel, std::uint8_t* bgra, const Encoding& encoding);
};
