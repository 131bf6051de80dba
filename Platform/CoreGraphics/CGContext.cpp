/*
 * Draws through a Cairo context: the transform, the path, the clip and the line settings live in
 * Cairo, while the fill colour, stroke colour and alpha live in m_states. m_states is a stack that
 * saveGState and restoreGState push and pop in step with cairo_save and cairo_restore. Fill and
 * stroke calls read their colour from the top state only when they draw, folding the alpha into
 * the Cairo source. Bitmaps come from CGPixelMemory surfaces and are read back through makeImage
 * or handed over by takeImage. Images and masks are painted through a surface pattern mapped onto
 * their rectangle, with large images first snapped to whole pixels.
 */
#include "CoreGraphics/CGContext.h"

#include "CoreGraphics/CGPixelMemory.h"

#include <iostream>

namespace {

cairo_line_cap_t cairoCap(CGLineCap cap)
{
    switch (cap) {
    case CGLineCap::butt:
        return CAIRO_LINE_CAP_BUTT;
    case CGLineCap::round:
        return CAIRO_LINE_CAP_ROUND;
    case CGLineCap::square:
        return CAIRO_LINE_CAP_SQUARE;
    }
    // Reached only for a value outside the named cases; butt is used then.
    return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t cairoJoin(CGLineJoin join)
{
    switch (join) {
    case CGLineJoin::miter:
        return CAIRO_LINE_JOIN_MITER;
    case CGLineJoin::round:
        return CAIRO_LINE_JOIN_ROUND;
    case CGLineJoin::bevel:
        return CAIRO_LINE_JOIN_BEVEL;
    }
    return CAIRO_LINE_JOIN_MITER;
}

cairo_fill_rule_t cairoFillRule(CGPathFillRule rule)
{
    // Any rule other than evenOdd maps to winding.
    return rule == CGPathFillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

bool isDrawable(CGRect rect)
{
    // Rejects NaN and infinite values and zero width or height; a negative size passes, since
    // CGRectIsEmpty tests only for zero, and callers standardize it later.
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width)
        && std::isfinite(rect.size.height) && !CGRectIsEmpty(rect);
}

} // namespace

// The context takes its own reference, so the caller may drop its reference right afterwards, as
// bitmap does.
CGContext::CGContext(cairo_t* cairo)
    : m_cairo(cairo_reference(cairo))
{
    // The platform's default line is one point wide; Cairo's is two.
    cairo_set_line_width(m_cairo, 1);
}

CGContext::~CGContext()
{
    cairo_destroy(m_cairo);
}

std::shared_ptr<CGContext> CGContext::bitmap(int widthPx, int heightPx, CGFloat scale, bool opaque)
{
    // Written as !(scale > 0) so that NaN is rejected along with zero and negative scales.
    if (!(scale > 0) || !std::isfinite(scale)) {
        std::cerr << "CGContext: invalid bitmap scale " << scale << "\n";
        return nullptr;
    }
    cairo_surface_t* surface = CGPixelMemory::createSurface(widthPx, heightPx);
    // A failed creation still returns an error surface, which must be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        std::cerr << "CGContext: cannot create a " << widthPx << " x " << heightPx << " bitmap\n";
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Makes user units points: a 200 x 100 pixel bitmap at scale 2 is drawn as 100 x 50 points.
    cairo_surface_set_device_scale(surface, scale, scale);
    cairo_t* cairo = cairo_create(surface);
    // The Cairo context holds its own reference to the surface, so it becomes the surface's owner
    // here.
    cairo_surface_destroy(surface);
    if (opaque)
        cairo_paint(cairo);
    auto context = std::make_shared<CGContext>(cairo);
    // The new CGContext holds a reference, so the local one is dropped.
    cairo_destroy(cairo);
    return context;
}

std::shared_ptr<CGImage> CGContext::makeImage() const
{
    cairo_surface_t* target = cairo_get_target(m_cairo);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    return CGImage::fromCairoSurface(target);
}

std::shared_ptr<CGImage> CGContext::takeImage()
{
    cairo_surface_t* target = cairo_get_target(m_cairo);
    // Any other target falls back to makeImage and leaves this context as it was.
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE || cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return makeImage();
    // Keeps the surface alive once m_cairo, which also holds it, is destroyed.
    cairo_surface_reference(target);
    cairo_destroy(m_cairo);
    // A 0 x 0 surface gives the context a valid target, so later calls draw into nothing instead
    // of using a destroyed Cairo context.
    cairo_surface_t* nothing = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
    m_cairo = cairo_create(nothing);
    cairo_surface_destroy(nothing);
    // The new Cairo context has no saved states, so the saved entries are dropped to keep both
    // stacks in step; the bottom entry survives with its colours and alpha.
    m_states.resize(1);
    // Pushes pending drawing into the pixel memory before the image reads it.
    cairo_surface_flush(target);
    // An image is measured in its pixels; the context's scale stays with the context.
    cairo_surface_set_device_scale(target, 1, 1);
    return std::make_shared<CGImage>(target);
}

CGFloat CGContext::scale() const
{
    double scaleX = 1, scaleY = 1;
    // Reads the group target, so inside a pushed group the group surface's scale is returned; only
    // x is used, and bitmap sets x and y equal.
    cairo_surface_get_device_scale(cairo_get_group_target(m_cairo), &scaleX, &scaleY);
    return scaleX;
}

void CGContext::saveGState()
{
    cairo_save(m_cairo);
    // Copies the top entry, so anything changed after the save is undone by the matching restore.
    m_states.push_back(m_states.back());
}

void CGContext::restoreGState()
{
    // The bottom entry is never popped, so state() always has an element; an unmatched restore
    // also skips cairo_restore, keeping the two stacks the same depth.
    if (m_states.size() == 1) {
        std::cerr << "CGContext: restoreGState without a matching saveGState\n";
        return;
    }
    cairo_restore(m_cairo);
    m_states.pop_back();
}

void CGContext::translateCTM(CGFloat tx, CGFloat ty)
{
    cairo_translate(m_cairo, tx, ty);
}

void CGContext::scaleCTM(CGFloat sx, CGFloat sy)
{
    // A zero or non-finite factor would make the matrix singular, so the call is ignored.
    if (sx == 0 || sy == 0 || !std::isfinite(sx) || !std::isfinite(sy))
        return;
    cairo_scale(m_cairo, sx, sy);
}

void CGContext::rotateCTM(CGFloat angle)
{
    cairo_rotate(m_cairo, angle);
}

void CGContext::concatCTM(const CGAffineTransform& t)
{
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    // A singular matrix would put Cairo in an error state for good.
    if (cairo_matrix_invert(&matrix) != CAIRO_STATUS_SUCCESS)
        return;
    // cairo_matrix_invert overwrote the matrix in place, so it is rebuilt before being applied.
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(m_cairo, &matrix);
}

CGAffineTransform CGContext::CTM() const
{
    cairo_matrix_t m;
    cairo_get_matrix(m_cairo, &m);
    // Cairo's xx, yx, xy, yy are the platform's a, b, c, d.
    return { m.xx, m.yx, m.xy, m.yy, m.x0, m.y0 };
}

CGRect CGContext::onWholePixels(CGRect rect, CGPixelRounding rounding) const
{
    CGAffineTransform ctm = CTM();
    // Under rotation or skew, pixel edges do not follow the rectangle's edges, so it is returned
    // unchanged.
    if (ctm.b != 0 || ctm.c != 0)
        return rect;
    // The CTM reaches points; the scale takes points on to pixels. Example: scale 2, identity CTM,
    // x 0.3 width 1 gives pixels 0.6 to 2.6; outward 0 to 3 (0 to 1.5 points), inward 1 to 2 (0.5
    // to 1 point).
    CGAffineTransform toPixels = CGAffineTransformConcat(ctm, CGAffineTransformMakeScale(scale(), scale()));
    CGRect pixels = CGRectApplyAffineTransform(rect, toPixels);
    bool outward = rounding == CGPixelRounding::outward;
    CGFloat left = outward ? std::floor(CGRectGetMinX(pixels)) : std::ceil(CGRectGetMinX(pixels));
    CGFloat top = outward ? std::floor(CGRectGetMinY(pixels)) : std::ceil(CGRectGetMinY(pixels));
    CGFloat right = outward ? std::ceil(CGRectGetMaxX(pixels)) : std::floor(CGRectGetMaxX(pixels));
    CGFloat bottom = outward ? std::ceil(CGRectGetMaxY(pixels)) : std::floor(CGRectGetMaxY(pixels));
    return CGRectApplyAffineTransform(CGRectMake(left, top, right - left, bottom - top), CGAffineTransformInvert(toPixels));
}

void CGContext::setFillColor(const CGColor& color)
{
    state().fillColor = color;
}

void CGContext::setStrokeColor(const CGColor& color)
{
    state().strokeColor = color;
}

void CGContext::setAlpha(CGFloat alpha)
{
    // Clamped, so alphas above 1 or below 0 act as 1 or 0.
    state().alpha = std::clamp(alpha, CGFloat(0), CGFloat(1));
}

void CGContext::setLineWidth(CGFloat width)
{
    // Negative or non-finite widths are ignored; zero is passed on.
    if (width >= 0 && std::isfinite(width))
        cairo_set_line_width(m_cairo, width);
}

void CGContext::setLineCap(CGLineCap cap)
{
    cairo_set_line_cap(m_cairo, cairoCap(cap));
}

void CGContext::setLineJoin(CGLineJoin join)
{
    cairo_set_line_join(m_cairo, cairoJoin(join));
}

void CGContext::setMiterLimit(CGFloat limit)
{
    cairo_set_miter_limit(m_cairo, limit);
}

void CGContext::setLineDash(CGFloat phase, const std::vector<CGFloat>& lengths)
{
    // An empty list is all zero as well, so it gives solid lines too, as do {0, 0} and {4, -1}.
    bool allZero = std::all_of(lengths.begin(), lengths.end(), [](CGFloat length) { return length == 0; });
    bool anyNegative = std::any_of(lengths.begin(), lengths.end(), [](CGFloat length) { return length < 0; });
    if (allZero || anyNegative) {
        cairo_set_dash(m_cairo, nullptr, 0, 0);
        return;
    }
    cairo_set_dash(m_cairo, lengths.data(), static_cast<int>(lengths.size()), phase);
}

void CGContext::setSource(const CGColor& color)
{
    // The state alpha multiplies the colour's own: a colour alpha of 0.5 under alpha 0.4 paints at
    // 0.2.
    cairo_set_source_rgba(m_cairo, color.r, color.g, color.b, color.a * state().alpha);
}

void CGContext::beginPath()
{
    cairo_new_path(m_cairo);
}

void CGContext::addPath(const CGPath& path)
{
    path.replay(m_cairo);
}

void CGContext::fillPath(CGPathFillRule rule)
{
    // Set on each fill, since Cairo keeps the fill rule as state that clip also changes.
    cairo_set_fill_rule(m_cairo, cairoFillRule(rule));
    setSource(state().fillColor);
    cairo_fill(m_cairo);
}

void CGContext::strokePath()
{
    setSource(state().strokeColor);
    cairo_stroke(m_cairo);
}

void CGContext::fillRect(CGRect rect)
{
    // Drops any path built so far, so only the rectangle is filled.
    beginPath();
    addPath(CGPath::withRect(rect));
    fillPath();
}

void CGContext::strokeRect(CGRect rect)
{
    beginPath();
    addPath(CGPath::withRect(rect));
    strokePath();
}

void CGContext::clearRect(CGRect rect)
{
    // cairo_save rather than saveGState, because only Cairo's operator needs scoping; CLEAR
    // ignores the source, so no colour is set.
    cairo_save(m_cairo);
    cairo_set_operator(m_cairo, CAIRO_OPERATOR_CLEAR);
    beginPath();
    addPath(CGPath::withRect(rect));
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

void CGContext::fillEllipseInRect(CGRect rect)
{
    beginPath();
    addPath(CGPath::withEllipseInRect(rect));
    fillPath();
}

void CGContext::strokeEllipseInRect(CGRect rect)
{
    beginPath();
    addPath(CGPath::withEllipseInRect(rect));
    strokePath();
}

void CGContext::clipToRect(CGRect rect)
{
    beginPath();
    addPath(CGPath::withRect(rect));
    clip();
}

void CGContext::clip(CGPathFillRule rule)
{
    cairo_set_fill_rule(m_cairo, cairoFillRule(rule));
    cairo_clip(m_cairo);
}

CGRect CGContext::clipBoundingBox() const
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(m_cairo, &x1, &y1, &x2, &y2);
    // The extents are in user space, and the size is their difference.
    return CGRectMake(x1, y1, x2 - x1, y2 - y1);
}

// A photo-sized bitmap drawn within half a pixel of its own size is drawn
// at its own size on whole pixels: copied, not resampled, so a photo passed
// from picture to picture keeps its pixels and costs a copy, not a filter
// pass. Small pictures (icons) keep their exact place.
CGRect CGContext::alignedToPixels(const CGImage& image, CGRect rect) const
{
    // The threshold is 1024 x 1024 pixels; the product is taken in double so that large sizes
    // cannot overflow int.
    constexpr double kSmallestAlignedPixels = 1024.0 * 1024.0;
    if (double(image.width()) * image.height() < kSmallestAlignedPixels)
        return rect;
    CGAffineTransform toPixels = CGAffineTransformConcat(CTM(), CGAffineTransformMakeScale(scale(), scale()));
    // Only a transform that scales by positive factors and moves keeps the image's pixel grid
    // lined up with the target's.
    if (toPixels.b != 0 || toPixels.c != 0 || !(toPixels.a > 0) || !(toPixels.d > 0))
        return rect;
    // Negated comparisons so NaN sizes fail. Example: a 3000 x 2000 image at scale 2 in a
    // 1500.2-point-wide rectangle spans 3000.4 pixels, within half a pixel, so it is placed at a
    // rounded origin at exactly 3000 x 2000 pixels, 1500 x 1000 points.
    if (!(std::fabs(rect.size.width * toPixels.a - image.width()) < 0.5) || !(std::fabs(rect.size.height * toPixels.d - image.height()) < 0.5))
        return rect;
    CGPoint origin = CGPointApplyAffineTransform(rect.origin, toPixels);
    CGRect placed = CGRectMake(std::round(origin.x), std::round(origin.y), image.width(), image.height());
    return CGRectApplyAffineTransform(placed, CGAffineTransformInvert(toPixels));
}

cairo_pattern_t* CGContext::imagePattern(const CGImage& image, CGRect rect) const
{
    rect = CGRectStandardize(rect);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.cairoSurface());
    cairo_matrix_t matrix;
    // Maps user space to image pixels, translation first: with origin (10, 20), size 50 x 50 and a
    // 100 x 100 image, (10, 20) goes to (0, 0) and (60, 70) to (100, 100). Callers reject zero
    // sizes before this division.
    cairo_matrix_init_scale(&matrix, image.width() / rect.size.width, image.height() / rect.size.height);
    cairo_matrix_translate(&matrix, -rect.origin.x, -rect.origin.y);
    cairo_pattern_set_matrix(pattern, &matrix);
    // Padding keeps the edge pixels from fading into transparent black.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    return pattern;
}

void CGContext::drawImage(const CGImage& image, CGRect rect)
{
    // Drawing is always source-over: a picture without ink changes nothing.
    if (!isDrawable(rect) || image.width() == 0 || image.height() == 0 || !image.hasInk())
        return;
    // Standardized before snapping, so the rectangle also serves drawInBands as its area.
    rect = alignedToPixels(image, CGRectStandardize(rect));
    drawInBands([&](CGContext& band) { band.paintImage(image, rect); }, rect);
}

void CGContext::paintImage(const CGImage& image, CGRect rect)
{
    cairo_pattern_t* whole = imagePattern(image, rect);
    // The caller gets its own reference from patternForDrawing, so the one from imagePattern is
    // released at once.
    cairo_pattern_t* pattern = patternForDrawing(whole);
    cairo_pattern_destroy(whole);
    cairo_save(m_cairo);
    // The pad extends the edge pixels over the whole clip, so painting is limited to the
    // rectangle.
    clipToRect(rect);
    cairo_set_source(m_cairo, pattern);
    // The state alpha is applied here because the source is a pattern, not a colour going through
    // setSource.
    cairo_paint_with_alpha(m_cairo, state().alpha);
    cairo_restore(m_cairo);
    cairo_pattern_destroy(pattern);
}

void CGContext::fillImageMask(const CGImage& mask, CGRect rect, const CGColor& color)
{
    if (!isDrawable(rect) || mask.width() == 0 || mask.height() == 0)
        return;
    cairo_pattern_t* whole = imagePattern(mask, rect);
    cairo_pattern_t* pattern = patternForDrawing(whole);
    cairo_pattern_destroy(whole);
    cairo_save(m_cairo);
    clipToRect(rect);
    // The colour is painted through the mask's alpha, under the state alpha that setSource folds
    // in.
    setSource(color);
    cairo_mask(m_cairo, pattern);
    cairo_restore(m_cairo);
    cairo_pattern_destroy(pattern);
}
