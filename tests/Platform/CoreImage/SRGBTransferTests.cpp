#include "CoreImage/SRGBTransfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

double exactLevel(double linear)
{
    double encoded = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return 255 * encoded;
}

std::uint8_t encodedRed(float red)
{
    std::uint8_t bgra[4];
    Float4 pixel { red, 0, 0, 1 };
    SRGBTransfer::encodeRow(&pixel, bgra, 1);
    return bgra[2];
}

TEST(SRGBTransfer, EncodesEveryLinearValueToItsNearestLevel)
{
    // A fine sweep of the unit interval, including values next to every
    // rounding threshold between two levels.
    std::vector<float> values;
    for (int step = 0; step <= 1 << 20; ++step)
        values.push_back(float(step) / (1 << 20));
    for (int level = 1; level < 256; ++level) {
        float threshold = SRGBTransfer::toLinear((level - 0.5f) / 255);
        values.push_back(std::nextafter(threshold, 0.0f));
        values.push_back(std::nextafter(threshold, 1.0f));
    }
    for (float value : values) {
        double wanted = exactLevel(value);
        ASSERT_LE(std::fabs(encodedRed(value) - wanted), 0.5 + 1e-4) << "linear " << value << ", level " << wanted;
    }
}

TEST(SRGBTransfer, DecodingThenEncodingGivesBackEveryPixel)
{
    std::vector<std::uint8_t> bgra;
    for (int level = 0; level < 256; ++level) {
        for (int alpha : { 255, 128, 1, 0 }) {
            auto premultiplied = [alpha](int code) { return std::uint8_t(code * alpha / 255); };
            bgra.insert(bgra.end(), { premultiplied(level), premultiplied(255 - level), premultiplied(level), std::uint8_t(alpha) });
        }
    }
    // Fully opaque codes come back exactly; premultiplied ones within the rounding of their alpha.
    std::vector<Float4> linear(bgra.size() / 4);
    SRGBTransfer::decodeRow(bgra.data(), linear.data(), static_cast<long long>(linear.size()));
    std::vector<std::uint8_t> again(bgra.size());
    SRGBTransfer::encodeRow(linear.data(), again.data(), static_cast<long long>(linear.size()));
    for (std::size_t index = 0; index < bgra.size(); ++index) {
        bool opaque = bgra[index | 3] == 255;
        EXPECT_NEAR(again[index], bgra[index], opaque ? 0 : 1) << "byte " << index;
    }
}

TEST(SRGBTransfer, ClampsWhatLiesOutsideTheUnitInterval)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, int> cases[] = { { -0.5f, 0 }, { nan, 0 }, { 1.5f, 255 }, { std::numeric_limits<float>::infinity(), 255 } };
    for (auto [value, level] : cases)
        EXPECT_EQ(encodedRed(value), level) << value;
}

} // namespace
