#include "QuartzCore/CAShadowCache.h"

#include <algorithm>
#include <cstring>

CAShadowCache::~CAShadowCache()
{
    if (m_blurred)
        cairo_surface_destroy(m_blurred);
}

cairo_surface_t* CAShadowCache::blurredFor(cairo_surface_t* shape, double sigma) const
{
    int width = cairo_image_surface_get_width(shape);
    int height = cairo_image_surface_get_height(shape);
    int stride = cairo_image_surface_get_stride(shape);
    std::lock_guard guard(m_lock);
    if (!m_blurred || width != m_width || height != m_height || sigma != m_sigma)
        return nullptr;
    if (m_shape.size() != static_cast<std::size_t>(stride) * height)
        return nullptr;
    if (std::memcmp(m_shape.data(), cairo_image_surface_get_data(shape), m_shape.size()) != 0)
        return nullptr;
    return cairo_surface_reference(m_blurred);
}

void CAShadowCache::keep(const std::vector<std::uint8_t>& shapeBytes, int width, int height, double sigma, cairo_surface_t* blurred)
{
    std::lock_guard guard(m_lock);
    if (m_blurred)
        cairo_surface_destroy(m_blurred);
    m_shape = shapeBytes;
    m_width = width;
    m_height = height;
    m_sigma = sigma;
    m_blurred = cairo_surface_reference(blurred);
}
