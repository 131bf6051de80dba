#include "CoreImage/SRGBTransfer.h"

#include <cmath>
#include <vector>

namespace {

float clampedUnit(float value)
{
    // Written so NaN gives 0.
    return value > 0 ? (value < 1 ? value : 1) : 0;
}


} // namespace

float SRGBTransfer::toLinear(float encoded)
{
    float magnitude = std::fabs(encoded);
    float linear = magnitude <= 0.04045f ? magnitude / 12.92f : std::pow((magnitude + 0.055f) / 1.055f, 2.4f);
    return std::copysign(linear, encoded);
}

float SRGBTransfer::toEncoded(float linear)
{
    float magnitude = std::fabs(linear);
    float encoded = magnitude <= 0.0031308f ? magnitude * 12.92f : 1.055f * std::pow(magnitude, 1 / 2.4f) - 0.055f;
    return std::copysign(encoded, linear);
}

const std::array<float, 256>& SRGBTransfer::decodingTable()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values {};
        for (int code = 0; code < 256; ++code)
            values[code] = toLinear(code / 255.0f);
        return values;
    }();
    return table;
}

const SRGBTransfer::Encoding& SRGBTransfer::encoding()
{
    static const Encoding tables = [] {
        Encoding built {};
        built.threshold[0] = -INFINITY;
        for (int code = 1; code < 256; ++code)
            built.threshold[code] = float(toLinear((code - 0.5) / 255.0));
        built.threshold[256] = INFINITY;
        int code = 0;
        for (int bucket = 0; bucket <= Encoding::buckets; ++bucket) {
            float start = float(bucket) / Encoding::buckets;
            while (built.threshold[code + 1] <= start)
                ++code;
            built.lowestCode[bucket] = static_cast<std::uint8_t>(code);
        }
        return built;
    }();
    return tables;
}

inline Float4 SRGBTransfer::decodePixel(const std::uint8_t* bgra, const std::array<float, 256>& table)
{
    std::uint8_t alpha = bgra[3];
    if (alpha == 255)
        return Float4 { table[bgra[2]], table[bgra[1]], table[bgra[0]], 1 };
    if (alpha == 0)
        return splat(0);
    // Cairo premultiplies the encoded values; the curve applies to the straight ones.
    float opacity = alpha / 255.0f;
    auto channel = [&](std::uint8_t code) { return toLinear(std::min(1.0f, code / 255.0f / opacity)); };
    return withAlpha(Float4 { channel(bgra[2]), channel(bgra[1]), channel(bgra[0]), 0 }, opacity);
}

inline void SRGBTransfer::encodeColour(Float4 straight, std::uint8_t* bgr, const Encoding& encoding)
{
    typedef int Int4 __attribute__((vector_size(16)));
    // Clamped to the unit interval, NaN to 0, all four channels at once.
    Float4 value = straight > 0 ? (straight < 1 ? straight : splat(1)) : splat(0);
    Int4 bucket = __builtin_convertvector(value * float(Encoding::buckets), Int4);
    for (int channel = 0; channel < 3; ++channel) {
        int code = encoding.lowestCode[static_cast<std::size_t>(bucket[channel])];
        bgr[2 - channel] = static_cast<std::uint8_t>(code + (value[channel] >= encoding.threshold[static_cast<std::size_t>(code) + 1]));
    }
}

inline void SRGBTransfer::encodePixel(Float4 pixel, std::uint8_t* bgra, const Encoding& encoding)
{
    float opacity = clampedUnit(pixel[3]);
    int alpha = static_cast<int>(opacity * 255 + 0.5f);
    bgra[3] = static_cast<std::uint8_t>(alpha);
    if (alpha == 255) {
        encodeColour(pixel, bgra, encoding);
        return;
    }
    if (alpha == 0) {
        bgra[0] = bgra[1] = bgra[2] = 0;
        return;
    }
    encodeColour(pixel / opacity, bgra, encoding);
    for (int channel = 0; channel < 3; ++channel)
        bgra[channel] = static_cast<std::uint8_t>((bgra[channel] * alpha + 127) / 255);
}

void SRGBTransfer::decodeRow(const std::uint8_t* bgra, Float4* pixels, long long count)
{
    const auto& table = decodingTable();
    for (long long index = 0; index < count; ++index, bgra += 4)
        pixels[index] = decodePixel(bgra, table);
}

void SRGBTransfer::encodeRow(const Float4* pixels, std::uint8_t* bgra, long long count)
{
    const Encoding& tables = encoding();
    for (long long index = 0; index < count; ++index, bgra += 4)
        encodePixel(pixels[index], bgra, tables);
}
