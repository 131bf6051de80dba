#pragma once

#include <cairo.h>

#include <cstdint>
#include <mutex>
#include <vector>

// The last shadow a layer cast: the shape it was blurred from and the
// blurred result. A frame whose shape is the same, byte for byte, reuses the
// blur, the costly part of a shadow. Bands of one picture share it from
// several threads.
class CAShadowCache {
public:
    CAShadowCache() = default;
    CAShadowCache(const CAShadowCache&) = delete;
    CAShadowCache& operator=(const CAShadowCache&) = delete;
    ~CAShadowCache();

    // The kept blur when the shape and the blur's width match, with a
    // reference for the caller; none otherwise.
    cairo_surface_t* blurredFor(cairo_surface_t* shape, double sigma) const;
    // Keeps a shape and its blurred form for the next frame.
    void keep(const std::vector<std::uint8_t>& shapeBytes, int width, int height, double sigma, cairo_surface_t* blurred);

private:
    mutable std::mutex m_lock;
    std::vector<std::uint8_t> m_shape;
    int m_width = 0;
    int m_height = 0;
    double m_sigma = 0;
    cairo_surface_t* m_blurred = nullptr;
};
