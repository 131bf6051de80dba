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

enum class Rounding { outward, inward };

// The rectangle moved out (or in) to the nearest pixel edges of the target,
// under a transform that only scales and moves.
CGRect onWholePixels(const CGContext& context, CGRect rect, Rounding rounding)
{
    CGAffineTransform toPixels = CGAffineTransformConcat(context.CTM(), CGAffineTransformMakeScale(context.scale(), context.scale()));
    CGRect pixels = CGRectApplyAffineTransform(rect, toPixels);
    bool outward = rounding == Rounding::outward;
    CGFloat left = outward ? std::floor(CGRectGetMinX(pixels)) : std::ceil(CGRectGetMinX(pixels));
    CGFloat top = outward ? std::floor(CGRectGetMinY(pixels)) : std::ceil(CGRectGetMinY(pixels));
    CGFloat right = outward ? std::ceil(CGRectGetMaxX(pixels)) : std::floor(CGRectGetMaxX(pixels));
    CGFloat bottom = outward ? std::ceil(CGRectGetMaxY(pixels)) : std::floor(CGRectGetMaxY(pixels));
    return CGRectApplyAffineTransform(CGRectMake(left, top, right - left, bottom - top), CGAffineTransformInvert(toPixels));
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
    const CGColor& color = *values.shadowColor;
    cairo_set_source_rgba(cairo, color.r, color.g, color.b, color.a * values.shadowOpacity * context.alpha());
    // Where the layer's own drawing is opaque it hides its shadow: painting
    // the shadow there is a pass over every pixel of a photo for nothing.
    // The rest is painted in rectangles on whole pixels, which clip at no
    // cost and meet without seams.
    auto core = shape.drawing ? CAOpaqueCore::of(shape.drawing, shape.extent) : std::nullopt;
    if (!core) {
        cairo_mask(cairo, mask);
    } else {
        CGRect landing = onWholePixels(context, CGRectOffset(area, offset.width, offset.height), Rounding::outward);
        for (CGRect part : around(landing, onWholePixels(context, *core, Rounding::inward))) {
            cairo_save(cairo);
            cairo_rectangle(cairo, part.origin.x, part.origin.y, part.size.width, part.size.height);
            cairo_clip(cairo);
            cairo_mask(cairo, mask);
            cairo_restore(cairo);
        }
    }
    cairo_pattern_destroy(mask);
    cairo_surface_destroy(alpha);
}
