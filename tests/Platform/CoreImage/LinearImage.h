#pragma once

#include "CoreGraphics/CGImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Plain double-precision reference pixels for checking the engine: linear
// light, premultiplied, rows top-down as in a bitmap. Written for clarity,
// not speed, and independent of the engine's own tables.
struct LinearImage {
    using Pixel = std::array<double, 4>;

    int width = 0, height = 0;
    std::vector<Pixel> pixels;

    LinearImage(int w, int h)
        : width(w)
        , height(h)
        , pixels(static_cast<std::size_t>(w) * h)
    {
    }

    Pixel& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Pixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Outside reads as transparent.
    Pixel atOrClear(int x, int y) const { return x < 0 || y < 0 || x >= width || y >= height ? Pixel {} : at(x, y); }
    // Outside reads the nearest edge pixel.
    const Pixel& atClamped(int x, int y) const { return at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1)); }

    // Bilinear at a point of the framework's space (y up, pixel centres at .5).
    Pixel sampleClamped(double fx, double fy) const
    {
        double column = fx - 0.5, row = (height - fy) - 0.5;
        int left = int(std::floor(column)), top = int(std::floor(row));
        double tx = column - left, ty = row - top;
        Pixel result {};
        for (int c = 0; c < 4; ++c) {
            double upper = atClamped(left, top)[c] * (1 - tx) + atClamped(left + 1, top)[c] * tx;
            double lower = atClamped(left, top + 1)[c] * (1 - tx) + atClamped(left + 1, top + 1)[c] * tx;
            result[c] = upper * (1 - ty) + lower * ty;
        }
        return result;
    }

    // The part of w × h pixels from column x, row y (rows top-down).
    LinearImage cropped(int x, int y, int w, int h) const
    {
        LinearImage part(w, h);
        for (int row = 0; row < h; ++row)
            std::copy_n(&at(x, y + row), w, &part.at(0, row));
        return part;
    }

    static double toLinear(double encoded)
    {
        return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
    }
    static double toEncoded(double linear)
    {
        return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    }

    static Pixel decode(const CGImage::Pixel& p)
    {
        double alpha = p.a / 255.0;
        return { toLinear(p.r / 255.0) * alpha, toLinear(p.g / 255.0) * alpha, toLinear(p.b / 255.0) * alpha, alpha };
    }
    // The bytes a bitmap stores: premultiplied r, g, b and alpha, 0…255.
    static std::array<double, 4> stored(const CGImage& bitmap, int x, int y)
    {
        const std::uint8_t* bgra = bitmap.data() + static_cast<std::size_t>(y) * bitmap.bytesPerRow() + 4 * x;
        return { double(bgra[2]), double(bgra[1]), double(bgra[0]), double(bgra[3]) };
    }
    // The premultiplied bytes a reference pixel should be stored as, before rounding.
    static std::array<double, 4> encode(const Pixel& p)
    {
        double alpha = std::clamp(p[3], 0.0, 1.0);
        std::array<double, 4> out {};
        for (int c = 0; c < 3; ++c)
            out[c] = alpha > 0 ? 255 * alpha * toEncoded(std::clamp(p[c] / alpha, 0.0, 1.0)) : 0;
        out[3] = 255 * alpha;
        return out;
    }

    static LinearImage fromBitmap(const CGImage& bitmap)
    {
        LinearImage image(bitmap.width(), bitmap.height());
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                auto bytes = stored(bitmap, x, y);
                double alpha = bytes[3] / 255;
                for (int c = 0; c < 3; ++c)
                    image.at(x, y)[c] = alpha > 0 ? toLinear(std::min(1.0, bytes[c] / 255 / alpha)) * alpha : 0;
                image.at(x, y)[3] = alpha;
            }
        }
        return image;
    }
};

// Largest difference, in 8-bit levels of any stored channel, between a
// rendered bitmap and the reference, less the half level the rounding of
// the bitmap is allowed.
inline double largestDifference(const CGImage& rendered, const LinearImage& expected)
{
    double largest = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            auto want = LinearImage::encode(expected.at(x, y));
            auto got = LinearImage::stored(rendered, x, y);
            for (int c = 0; c < 4; ++c)
                largest = std::max(largest, std::fabs(got[c] - want[c]) - 0.5);
        }
    }
    return largest;
}

// A bitmap from a function of the pixel position giving straight 8-bit RGBA.
inline std::shared_ptr<CGImage> bitmapOf(int width, int height, const std::function<std::array<std::uint8_t, 4>(int x, int y)>& colour)
{
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto c = colour(x, y);
            rgba.insert(rgba.end(), c.begin(), c.end());
        }
    }
    return CGImage::createFromRGBA(width, height, rgba.data(), static_cast<std::size_t>(width) * 4);
}

// Something like a photo: smooth shading, hard-edged shapes, fine texture
// and a little noise, all deterministic.
inline std::shared_ptr<CGImage> syntheticPhoto(int width, int height)
{
    auto noise = [](int x, int y) {
        std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return int((h ^ (h >> 16)) % 9) - 4;
    };
    return bitmapOf(width, height, [&](int x, int y) {
        double u = double(x) / width, v = double(y) / height;
        double r = 40 + 160 * u, g = 60 + 120 * v, b = 90 + 80 * std::sin(6 * u + 4 * v);
        double dx = u - 0.35, dy = v - 0.45;
        if (dx * dx + dy * dy < 0.04) // a bright disc with a hard rim
            r = 245, g = 230, b = 200;
        if (u > 0.6 && u < 0.85 && v > 0.2 && v < 0.7) // a dark block
            r = 20, g = 25, b = 35;
        double stripes = ((x / 3 + y / 5) % 2) ? 12 : -12; // fine texture
        if (v > 0.75)
            r += stripes, g += stripes, b += stripes;
        auto channel = [&](double value) { return std::uint8_t(std::clamp(value + noise(x, y), 0.0, 255.0)); };
        return std::array<std::uint8_t, 4> { channel(r), channel(g), channel(b), 255 };
    });
}
