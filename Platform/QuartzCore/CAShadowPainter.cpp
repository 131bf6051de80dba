#include "QuartzCore/CAShadowPainter.h"

#include "QuartzCore/CABoxBlur.h"
#include "QuartzCore/CAOpaqueCore.h"
#include "QuartzCore/CAShadowCache.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Keeps a shadow of a huge layer from allocating a huge bitmap.
constexpr double maximumShadowPixels = 16.0 * 1024 * 1024;
// A blur this many pixels wide per sigma, scaled up smoothly, differs from
// a finer one by less than a level; a finer grid only costs time, as when a
// photo is exported at several times the screen's density.
constexpr double maximumPixelsPerSigma = 4;

CGRect expanded(CGRect rect, CGFloat amount)
{
    return CGRectInset(rect, -amount, -amount);
}

} // namespace

void CAShadowPainter::paint(CGContext& context, const CALayerValues& values, const Shape& shape, CGFloat pixelsPerPoint, CAShadowCache& cache)
{
    if (!values.shadowColor || !(pixelsPerPoint > 0))
        return;
    cairo_t* cairo = context.cairo();
    CGFloat sigma = values.shadowRadius / 2;
    CGFloat margin = std::ceil(3 * sigma) + 1;
    CGSize offset = values.shadowOffset;

    // Only the part of the shape whose shadow can land inside the clip matters.
    CGRect visible = CGRectOffset(expanded(context.clipBoundingBox(), margin), -offset.width, -offset.height);
    CGRect area = CGRectIntersection(expanded(shape.extent, margin), visible);
    if (CGRectIsEmpty(area))
        return;
    double density = sigma > 0 ? std::min<double>(pixelsPerPoint, maximumPixelsPerSigma / sigma) : pixelsPerPoint;
    if (area.size.width * area.size.height * density * density > maximumShadowPixels)
        density = std::sqrt(maximumShadowPixels / (area.size.width * area.size.height));
    int widthPx = std::max(1, static_cast<int>(std::ceil(area.size.width * density)));
    int heightPx = std::max(1, static_cast<int>(std::ceil(area.size.height * density)));

    cairo_surface_t* alpha = cairo_image_surface_create(CAIRO_FORMAT_A8, widthPx, heightPx);
    if (cairo_surface_status(alpha) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(alpha);
        return;
    }
    cairo_t* shapeCairo = cairo_create(alpha);
    cairo_scale(shapeCairo, density, density);
    cairo_translate(shapeCairo, -area.origin.x, -area.origin.y);
    if (shape.path) {
        shape.path->replay(shapeCairo);
        cairo_fill(shapeCairo);
    } else if (shape.drawing) {
        // Sampled, not averaged, when shrunk: the blur averages anyway.
        cairo_filter_t filter = cairo_pattern_get_filter(shape.drawing);
        cairo_pattern_set_filter(shape.drawing, CAIRO_FILTER_BILINEAR);
        cairo_set_source(shapeCairo, shape.drawing);
        cairo_paint(shapeCairo);
        cairo_pattern_set_filter(shape.drawing, filter);
    }
    cairo_destroy(shapeCairo);

    cairo_surface_flush(alpha);
    if (cairo_surface_t* kept = cache.blurredFor(alpha, sigma * density)) {
        cairo_surface_destroy(alpha);
        alpha = cairo_surface_reference(kept);
    } else {
        unsigned char* bytes = cairo_image_surface_get_data(alpha);
        std::vector<std::uint8_t> shapeBytes(bytes, bytes + static_cast<std::size_t>(cairo_image_surface_get_stride(alpha)) * heightPx);
        CABoxBlur::blur(bytes, widthPx, heightPx, cairo_image_surface_get_stride(alpha), 1, sigma * density);
        cairo_surface_mark_dirty(alpha);
        cache.keep(shapeBytes, widthPx, heightPx, sigma * density, alpha);
    }

    cairo_pattern_t* mask = cairo_pattern_create_for_surface(alpha);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, density, density);
    cairo_matrix_translate(&matrix, -(area.origin.x + offset.width), -(area.origin.y + offset.height));
    cairo_pattern_set_matrix(mask, &matrix);
    cairo_pattern_set_filter(mask, CAIRO_FILTER_BILINEAR);
    // Where the layer's own drawing is opaque it hides its shadow: painting
    // the shadow there is a pass over every pixel of a photo for nothing.
    cairo_save(cairo);
    if (auto core = shape.drawing ? CAOpaqueCore::of(shape.drawing, shape.extent) : std::nullopt) {
        cairo_rectangle(cairo, area.origin.x + offset.width, area.origin.y + offset.height, area.size.width, area.size.height);
        cairo_rectangle(cairo, core->origin.x, core->origin.y, core->size.width, core->size.height);
        cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cairo);
        cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_WINDING);
    }
    const CGColor& color = *values.shadowColor;
    cairo_set_source_rgba(cairo, color.r, color.g, color.b, color.a * values.shadowOpacity * context.alpha());
    cairo_mask(cairo, mask);
    cairo_restore(cairo);
    cairo_pattern_destroy(mask);
    cairo_surface_destroy(alpha);
}
