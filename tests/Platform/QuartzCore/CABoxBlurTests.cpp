#include "QuartzCore/CABoxBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The blur written the plain way: every line of every channel blurred on
// its own, columns read a stride apart. The real one must match it byte
// for byte, however it orders and splits the work.
std::array<int, 3> referenceBoxWidths(double sigma)
{
    double idealWidth = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = static_cast<int>(std::floor(idealWidth));
    if (lower % 2 == 0)
        --lower;
    double idealCount = (12 * sigma * sigma - 3 * lower * lower - 12 * lower - 9) / (-4.0 * lower - 4);
    int lowerCount = static_cast<int>(std::lround(idealCount));
    return { 0 < lowerCount ? lower : lower + 2, 1 < lowerCount ? lower : lower + 2, 2 < lowerCount ? lower : lower + 2 };
}

void referenceLine(std::uint8_t* line, int count, int step, int radius)
{
    std::vector<int> original(count);
    for (int index = 0; index < count; ++index)
        original[index] = line[index * step];
    for (int index = 0; index < count; ++index) {
        int sum = 0;
        for (int offset = -radius; offset <= radius; ++offset) {
            int source = index + offset;
            if (source >= 0 && source < count)
                sum += original[source];
        }
        line[index * step] = static_cast<std::uint8_t>((sum + radius) / (2 * radius + 1));
    }
}

void referenceBlur(std::uint8_t* data, int width, int height, int stride, int channels, double sigma)
{
    if (!(sigma >= 0.5))
        return;
    for (int boxWidth : referenceBoxWidths(sigma)) {
        int radius = (boxWidth - 1) / 2;
        if (radius <= 0)
            continue;
        for (int channel = 0; channel < channels; ++channel) {
            for (int y = 0; y < height; ++y)
                referenceLine(data + y * stride + channel, width, channels, radius);
            for (int x = 0; x < width; ++x)
                referenceLine(data + x * channels + channel, height, stride, radius);
        }
    }
}

} // namespace

TEST(CABoxBlur, MatchesThePlainBlurOfEveryLineAndLeavesTheRowPaddingAlone)
{
    struct Case {
        int width;
        int height;
        int channels;
        double sigma;
    };
    const Case cases[] = {
        { 1, 1, 1, 3 },
        { 7, 300, 1, 2.5 },
        { 300, 7, 4, 2.5 },
        { 257, 33, 1, 0.5 },
        { 600, 40, 1, 6 },
        { 90, 61, 4, 1.3 },
        { 20, 15, 4, 40 }, // boxes wider than the picture
        { 30, 30, 1, 0.4 }, // too small a blur: unchanged
    };
    std::mt19937 random(7);
    for (const auto& testCase : cases) {
        int stride = testCase.width * testCase.channels + 13;
        std::vector<std::uint8_t> pixels(std::size_t(stride) * testCase.height);
        for (auto& byte : pixels)
            byte = static_cast<std::uint8_t>(random() % 4 == 0 ? 255 : random() % 256);
        auto expected = pixels;
        referenceBlur(expected.data(), testCase.width, testCase.height, stride, testCase.channels, testCase.sigma);
        CABoxBlur::blur(pixels.data(), testCase.width, testCase.height, stride, testCase.channels, testCase.sigma);
        EXPECT_EQ(pixels, expected) << testCase.width << " x " << testCase.height << " x " << testCase.channels << ", sigma " << testCase.sigma;
    }
}
