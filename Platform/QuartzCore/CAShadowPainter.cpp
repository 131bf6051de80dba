#include "QuartzCore/CAShadowPainter.h"

#include "QuartzCore/CABoxBlur.h"
#include "QuartzCore/CAOpaqueCore.h"
#include "QuartzCore/CAShadowCache.h"

#include <algorithm>
#include <cmath>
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

// The rectangle grown to the nearest lines of a grid of the density through
// the origin: the shadow is sampled on the same grid whatever the clip, so
// bands of one picture and redrawn parts of a frame meet without seams.
CGRect onGrid(CGRect rect, CGPoint origin, double density)
{
    double left = std::floor((CGRectGetMinX(rect) - origin.x) * density);
    double top = std::floor((CGRectGetMinY(rect) - origin.y) * density);
    double right = std::ceil((CGRectGetMaxX(rect) - origin.x) * density);
    double bottom = std::ceil((CGRectGetMaxY(rect) - origin.y) * density);
    return CGRectMake(origin.x + left / density, origin.y + top / density, (right - left) / density, (bottom - top) / density);
}

// The parts of rect outside hole: above, below, and either side.
std::vector<CGRect> around(CGRect rect, CGRect hole)
{
    hole = CGRectIntersection(rect, hole);
    if (CGRectIsEmpty(hole))
        return { rect };
    CGFloat top = CGRectGetMinY(hole), bottom = CGRectGetMaxY(hole);
    std::vector<CGRect> parts {
        CGRectMake(rect.origin.x, rect.origin.y, rect.size.width, top - rect.origin.y),
        CGRectMake(rect.origin.x, bottom, rect.size.width, CGRectGetMaxY(rect) - bottom),
        CGRectMake(rect.origin.x, top, CGRectGetMinX(hole) - rect.origin.x, hole.size.height),
        CGRectMake(CGRectGetMaxX(hole), top, CGRectGetMaxX(rect) - CGRectGetMaxX(hole), hole.size.height),
    };
    std::erase_if(parts, [](CGRect part) { return CGRectIsEmpty(part); });
    return parts;
}

// The pixels of the shape's ink, grown by the blur's reach; none without ink.
std::optional<CGRect> reachOfInk(cairo_surface_t* alpha, double reach)
{
    int width = cairo_image_surface_get_width(alpha), height = cairo_image_surface_get_height(alpha);
    int stride = cairo_image_surface_get_stride(alpha);
    const unsigned char* data = cairo_image_surface_get_data(alpha);
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + std::ptrdiff_t(y) * stride;
        int first = 0;
        while (first < width && row[first] == 0)
            ++first;
        if (first == width)
            continue;
        int last = width - 1;
        while (row[last] == 0)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0)
        return std::nullopt;
    double x0 = std::max(0.0, left - reach), y0 = std::max(0.0, top - reach);
    double x1 = std::min(double(width), right + 1 + reach), y1 = std::min(double(height), bottom + 1 + reach);
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

// The tint through the blurred shape, in one rectangle on whole pixels; a
// photo-sized one takes every core.
void paintPart(CGContext& context, cairo_pattern_t* mask, CGRect part, const CGColor& tint)
{
    context.drawInBands(
        [&](CGContext& band) {
            cairo_t* cairo = band.cairo();
            cairo_pattern_t* through = band.patternForDrawing(mask);
            cairo_save(cairo);
            cairo_rectangle(cairo, part.origin.x, part.origin.y, part.size.width, part.size.height);
            cairo_clip(cairo);
            cairo_set_source_rgba(cairo, tint.r, tint.g, tint.b, tint.a);
            cairo_mask(cairo, through);
            cairo_restore(cairo);
            cairo_pattern_destroy(through);
        },
        part);
}

} // namespace

void CAShadowPainter::paint(CGContext& context, const CALayerValues& values, const Shape& shape, CGFloat pixelsPerPoint, CAShadowCache& cache)
{
    if (!values.shadowColor || !(pixelsPerPoint > 0))
        return;
    CGFloat sigma = values.shadowRadius / 2;
    CGFloat margin = std::ceil(3 * sigma) + 1;
    CGSize offset = values.shadowOffset;

    // Only the part of the shape whose shadow can land inside the clip matters.
    CGRect whole = expanded(shape.extent, margin);
    CGRect visible = CGRectOffset(expanded(context.clipBoundingBox(), margin), -offset.width, -offset.height);
    CGRect area = CGRectIntersection(whole, visible);
    if (CGRectIsEmpty(area))
        return;
    double density = sigma > 0 ? std::min<double>(pixelsPerPoint, maximumPixelsPerSigma / sigma) : pixelsPerPoint;
    if (whole.size.width * whole.size.height * density * density > maximumShadowPixels)
        density = std::sqrt(maximumShadowPixels / (whole.size.width * whole.size.height));
    area = onGrid(area, whole.origin, density);
    int widthPx = std::max(1, static_cast<int>(std::lround(area.size.width * density)));
    int heightPx = std::max(1, static_cast<int>(std::lround(area.size.height * density)));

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
    // Far from the shape's ink the shadow is nothing: the letterbox of a
    // photo view is not painted over.
    auto reach = reachOfInk(alpha, std::ceil(3 * sigma * density) + 1);
    if (!reach) {
        cairo_surface_destroy(alpha);
        return;
    }
    *reach = CGRectMake(area.origin.x + reach->origin.x / density, area.origin.y + reach->origin.y / density, reach->size.width / density,
        reach->size.height / density);
    if (cairo_surface_t* kept = cache.blurredFor(alpha, sigma * density)) {
        cairo_surface_destroy(alpha);
        alpha = kept;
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
    const CGColor& color = *values.shadowColor;
    CGColor tint { color.r, color.g, color.b, color.a * values.shadowOpacity * context.alpha() };
    // Where the layer's own drawing is opaque it hides its shadow: painting
    // the shadow there is a pass over every pixel of a photo for nothing.
    // The rest is painted in rectangles on whole pixels, which clip at no
    // cost and meet without seams.
    CGRect landing = context.onWholePixels(CGRectOffset(*reach, offset.width, offset.height), CGPixelRounding::outward);
    auto core = shape.opaqueCore ? shape.opaqueCore : shape.drawing ? CAOpaqueCore::of(shape.drawing, shape.extent) : std::nullopt;
    for (CGRect part : core ? around(landing, context.onWholePixels(*core, CGPixelRounding::inward)) : std::vector { landing })
        paintPart(context, mask, part, tint);
    cairo_pattern_destroy(mask);
    cairo_surface_destroy(alpha);
}
