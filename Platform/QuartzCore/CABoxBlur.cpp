#include "QuartzCore/CABoxBlur.h"

#include "Foundation/KernelThreads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Box widths whose three passes together approximate a Gaussian of sigma.
std::array<int, 3> boxWidthsForGaussian(double sigma)
{
    constexpr int passes = 3;
    double idealWidth = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = static_cast<int>(std::floor(idealWidth));
    if (lower % 2 == 0)
        --lower;
    int upper = lower + 2;
    double idealCount = (12 * sigma * sigma - passes * lower * lower - 4 * passes * lower - 3 * passes) / (-4.0 * lower - 4);
    int lowerCount = static_cast<int>(std::lround(idealCount));
    std::array<int, 3> widths {};
    for (int pass = 0; pass < passes; ++pass)
        widths[pass] = pass < lowerCount ? lower : upper;
    return widths;
}

// Columns swept together: wide enough for whole cache lines, narrow
// enough for several parts per thread.
constexpr std::size_t columnsPerPart = 256;

// One box pass along a line of count samples, step apart, using scratch.
// Outside the line counts as zero.
void boxBlurLine(std::uint8_t* line, int count, int step, int radius, std::vector<int>& scratch)
{
    scratch.resize(count);
    for (int index = 0; index < count; ++index)
        scratch[index] = line[index * step];
    int width = 2 * radius + 1;
    int sum = 0;
    for (int index = 0; index <= std::min(radius, count - 1); ++index)
        sum += scratch[index];
    for (int index = 0; index < count; ++index) {
        line[index * step] = static_cast<std::uint8_t>((sum + width / 2) / width);
        int entering = index + radius + 1;
        int leaving = index - radius;
        if (entering < count)
            sum += scratch[entering];
        if (leaving >= 0)
            sum -= scratch[leaving];
    }
}

void blurRows(std::uint8_t* data, int width, int height, int stride, int channels, int radius)
{
    KernelThreads::parallelFor(static_cast<std::size_t>(height), [=](std::size_t begin, std::size_t end) {
        std::vector<int> scratch;
        for (std::size_t y = begin; y < end; ++y) {
            for (int channel = 0; channel < channels; ++channel)
                boxBlurLine(data + y * stride + channel, width, channels, radius, scratch);
        }
    });
}

// The same pass down every column, swept a row at a time, so memory is
// read in order rather than a stride apart.
void blurColumnRange(std::uint8_t* data, std::size_t first, std::size_t count, int height, int stride, int radius)
{
    std::vector<std::uint8_t> original(count * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(data + std::size_t(y) * stride + first, count, original.begin() + std::ptrdiff_t(y * count));
    auto row = [&](int y) { return original.data() + std::size_t(y) * count; };
    int width = 2 * radius + 1;
    std::vector<int> sums(count, 0);
    for (int y = 0; y <= std::min(radius, height - 1); ++y)
        for (std::size_t column = 0; column < count; ++column)
            sums[column] += row(y)[column];
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = data + std::size_t(y) * stride + first;
        for (std::size_t column = 0; column < count; ++column)
            out[column] = static_cast<std::uint8_t>((sums[column] + width / 2) / width);
        if (int entering = y + radius + 1; entering < height)
            for (std::size_t column = 0; column < count; ++column)
                sums[column] += row(entering)[column];
        if (int leaving = y - radius; leaving >= 0)
            for (std::size_t column = 0; column < count; ++column)
                sums[column] -= row(leaving)[column];
    }
}

void blurColumns(std::uint8_t* data, std::size_t rowBytes, int height, int stride, int radius)
{
    std::size_t parts = (rowBytes + columnsPerPart - 1) / columnsPerPart;
    KernelThreads::parallelFor(parts, [=](std::size_t begin, std::size_t end) {
        for (std::size_t part = begin; part < end; ++part) {
            std::size_t first = part * columnsPerPart;
            blurColumnRange(data, first, std::min(columnsPerPart, rowBytes - first), height, stride, radius);
        }
    });
}

} // namespace

// Channels never mix, so each pass runs over every channel at once: along
// the rows, then down the columns.
void CABoxBlur::blur(std::uint8_t* data, int width, int height, int stride, int channels, double sigma)
{
    if (!(sigma >= 0.5) || width <= 0 || height <= 0 || channels <= 0)
        return;
    for (int boxWidth : boxWidthsForGaussian(sigma)) {
        int radius = (boxWidth - 1) / 2;
        if (radius <= 0)
            continue;
        blurRows(data, width, height, stride, channels, radius);
        blurColumns(data, std::size_t(width) * channels, height, stride, radius);
    }
}
