#include "QuartzCore/CALayerExtent.h"

#include <cmath>
#include <typeinfo>

namespace {

CGRect contentsPlacement(CALayerContentsGravity gravity, CGRect bounds, CGSize image)
{
    CGFloat minX = CGRectGetMinX(bounds), maxX = CGRectGetMaxX(bounds), midX = CGRectGetMidX(bounds);
    CGFloat minY = CGRectGetMinY(bounds), maxY = CGRectGetMaxY(bounds), midY = CGRectGetMidY(bounds);
    auto placed = [&image](CGFloat x, CGFloat y) { return CGRect { { x, y }, image }; };
    auto scaledAndCentred = [&](CGFloat factor) {
        CGSize size { image.width * factor, image.height * factor };
        return CGRectMake(midX - size.width / 2, midY - size.height / 2, size.width, size.height);
    };
    CGFloat widthRatio = bounds.size.width / image.width, heightRatio = bounds.size.height / image.height;
    switch (gravity) {
    case CALayerContentsGravity::resize:
        return bounds;
    case CALayerContentsGravity::resizeAspect:
        return scaledAndCentred(std::min(widthRatio, heightRatio));
    case CALayerContentsGravity::resizeAspectFill:
        return scaledAndCentred(std::max(widthRatio, heightRatio));
    case CALayerContentsGravity::center:
        return placed(midX - image.width / 2, midY - image.height / 2);
    case CALayerContentsGravity::top:
        return placed(midX - image.width / 2, minY);
    case CALayerContentsGravity::bottom:
        return placed(midX - image.width / 2, maxY - image.height);
    case CALayerContentsGravity::left:
        return placed(minX, midY - image.height / 2);
    case CALayerContentsGravity::right:
        return placed(maxX - image.width, midY - image.height / 2);
    case CALayerContentsGravity::topLeft:
        return placed(minX, minY);
    case CALayerContentsGravity::topRight:
        return placed(maxX - image.width, minY);
    case CALayerContentsGravity::bottomLeft:
        return placed(minX, maxY - image.height);
    case CALayerContentsGravity::bottomRight:
        return placed(maxX - image.width, maxY - image.height);
    }
    return bounds;
}

} // namespace

CGAffineTransform CALayerExtent::toSuperlayer(const CALayerValues& values, CGPoint anchorPoint)
{
    const CGRect& bounds = values.bounds;
    auto toAnchor = CGAffineTransformMakeTranslation(-bounds.origin.x - anchorPoint.x * bounds.size.width,
        -bounds.origin.y - anchorPoint.y * bounds.size.height);
    auto transformed = CGAffineTransformConcat(toAnchor, values.transform);
    return CGAffineTransformConcat(transformed, CGAffineTransformMakeTranslation(values.position.x, values.position.y));
}

bool CALayerExtent::isDegenerate(const CGAffineTransform& transform)
{
    return !(std::fabs(transform.a * transform.d - transform.b * transform.c) > 1e-12);
}

bool CALayerExtent::castsShadow(const CALayerValues& values)
{
    return values.shadowColor && values.shadowColor->a > 0 && values.shadowOpacity > 0;
}

std::optional<CGRect> CALayerExtent::contentsRect(const CALayer& layer, const CALayerValues& values)
{
    const auto& contents = layer.contents();
    if (!contents || contents->width() == 0 || contents->height() == 0 || CGRectIsEmpty(values.bounds))
        return std::nullopt;
    CGSize imageSize { contents->width() / layer.contentsScale(), contents->height() / layer.contentsScale() };
    return contentsPlacement(layer.contentsGravity(), values.bounds, imageSize);
}

std::optional<CGRect> CALayerExtent::sublayers(const CALayer& layer, double time)
{
    std::optional<CGRect> extent;
    for (const auto& sublayer : layer.sublayers()) {
        if (auto placed = inSuperlayer(*sublayer, time))
            extent = extent ? CGRectUnion(*extent, *placed) : *placed;
    }
    return extent;
}

std::optional<CGRect> CALayerExtent::inSuperlayer(const CALayer& layer, double time)
{
    if (layer.isHidden())
        return std::nullopt;
    CALayerValues values = layer.presentationValues(time);
    return CGRectApplyAffineTransform(visual(layer, values, time), toSuperlayer(values, layer.anchorPoint()));
}

CGRect CALayerExtent::body(const CALayer& layer, const CALayerValues& values, const std::optional<CGRect>& sublayers)
{
    CGRect extent = values.bounds;
    if (layer.masksToBounds())
        return extent;
    if (auto contents = contentsRect(layer, values))
        extent = CGRectUnion(extent, *contents);
    if (auto own = layer.ownContentExtent())
        extent = CGRectUnion(extent, *own);
    if (sublayers)
        extent = CGRectUnion(extent, *sublayers);
    return extent;
}

CGRect CALayerExtent::body(const CALayer& layer, const CALayerValues& values, double time)
{
    return body(layer, values, layer.masksToBounds() ? std::nullopt : sublayers(layer, time));
}

CGRect CALayerExtent::visual(const CALayer& layer, const CALayerValues& values, double time)
{
    return visual(layer, values, layer.masksToBounds() ? std::nullopt : sublayers(layer, time), time);
}

CGRect CALayerExtent::visual(const CALayer& layer, const CALayerValues& values, const std::optional<CGRect>& sublayers, double time)
{
    CGRect extent = body(layer, values, sublayers);
    if (castsShadow(values) && !layer.masksToBounds()) {
        CGRect caster = layer.shadowPath() ? layer.shadowPath()->pathBoundingBox() : extent;
        CGFloat blur = std::ceil(1.5 * values.shadowRadius) + 1;
        CGRect shadow = CGRectInset(CGRectOffset(caster, values.shadowOffset.width, values.shadowOffset.height), -blur, -blur);
        extent = CGRectUnion(extent, shadow);
    }
    if (auto mask = maskExtent(layer, time))
        extent = CGRectIntersection(extent, *mask);
    return extent;
}

std::optional<CGRect> CALayerExtent::maskExtent(const CALayer& layer, double time)
{
    const auto& mask = layer.mask();
    if (!mask)
        return std::nullopt;
    CALayerValues maskValues = mask->presentationValues(time);
    return CGRectApplyAffineTransform(coverage(*mask, maskValues, time), toSuperlayer(maskValues, mask->anchorPoint()));
}

// A plain layer that shows only a bitmap lets through only where the
// bitmap has ink, one bitmap pixel more for the resampling: a brush
// stroke's mask over a whole picture covers the stroke, not the picture.
CGRect CALayerExtent::coverage(const CALayer& mask, const CALayerValues& values, double time)
{
    bool onlyContents = typeid(mask) == typeid(CALayer) && mask.sublayers().empty() && !mask.delegate() && !mask.mask()
        && !(values.backgroundColor && values.backgroundColor->a > 0) && !(values.borderWidth > 0) && !castsShadow(values);
    auto shown = contentsRect(mask, values);
    if (!onlyContents || !shown)
        return visual(mask, values, time);
    const CGImage& bitmap = *mask.contents();
    CGRect ink = bitmap.inkBounds();
    if (CGRectIsEmpty(ink))
        return CGRectZero;
    CGFloat perPixelX = shown->size.width / bitmap.width(), perPixelY = shown->size.height / bitmap.height();
    CGRect covered = CGRectMake(shown->origin.x + (ink.origin.x - 1) * perPixelX, shown->origin.y + (ink.origin.y - 1) * perPixelY,
        (ink.size.width + 2) * perPixelX, (ink.size.height + 2) * perPixelY);
    return mask.masksToBounds() ? CGRectIntersection(covered, values.bounds) : covered;
}

std::optional<CGRect> CALayerExtent::opaqueOutline(const CALayer& layer, const CALayerValues& values, double time)
{
    auto drawn = drawsOnlyThroughDelegate(layer, values) && !(layer.masksToBounds() && values.cornerRadius > 0)
        ? layer.delegate()->opaqueDrawingRect(layer)
        : std::nullopt;
    if (!drawn)
        return std::nullopt;
    CGRect outline = CGRectIntersection(*drawn, values.bounds);
    if (CGRectIsEmpty(outline))
        return std::nullopt;
    for (const auto& sublayer : layer.sublayers()) {
        auto inked = inkedInSuperlayer(*sublayer, time);
        if (inked && !CGRectIsEmpty(*inked) && !CGRectContainsRect(outline, *inked))
            return std::nullopt;
    }
    return outline;
}

bool CALayerExtent::drawsOnlyThroughDelegate(const CALayer& layer, const CALayerValues& values)
{
    return layer.delegate() && !layer.contents() && !(values.backgroundColor && values.backgroundColor->a > 0) && !(values.borderWidth > 0)
        && !layer.ownContentExtent() && values.bounds == layer.bounds();
}

// Where a sublayer leaves ink, in its superlayer's space: like its visual
// extent, but a layer whose delegate knows where its drawing lands counts
// only that (an image over part of its bounds, seen through a brush stroke
// that runs past the image).
std::optional<CGRect> CALayerExtent::inkedInSuperlayer(const CALayer& layer, double time)
{
    if (layer.isHidden())
        return std::nullopt;
    CALayerValues values = layer.presentationValues(time);
    bool known = drawsOnlyThroughDelegate(layer, values) && !castsShadow(values);
    auto drawn = known ? layer.delegate()->drawingRect(layer) : std::nullopt;
    if (!drawn)
        return inSuperlayer(layer, time);
    CGRect inked = CGRectIntersection(*drawn, values.bounds);
    for (const auto& sublayer : layer.sublayers()) {
        if (auto inside = inkedInSuperlayer(*sublayer, time))
            inked = CGRectUnion(inked, layer.masksToBounds() ? CGRectIntersection(*inside, values.bounds) : *inside);
    }
    if (auto mask = maskExtent(layer, time))
        inked = CGRectIntersection(inked, *mask);
    return CGRectApplyAffineTransform(inked, toSuperlayer(values, layer.anchorPoint()));
}

// The kept drawing has the model size rounded up to whole pixels, and
// stretches with the bounds while they animate.
std::optional<CGRect> CALayerExtent::keptDrawingRect(const CALayer& layer, const CALayerValues& values, CGFloat scale)
{
    CGSize model = layer.bounds().size;
    if ((!layer.delegate() && !layer.holdsDrawing()) || !(scale > 0) || !(model.width > 0) || !(model.height > 0))
        return std::nullopt;
    CGSize drawn { std::ceil(model.width * scale) / scale, std::ceil(model.height * scale) / scale };
    return CGRect { values.bounds.origin, { drawn.width * values.bounds.size.width / model.width, drawn.height * values.bounds.size.height / model.height } };
}

CGRect CALayerExtent::reach(const CALayer& layer, const CALayerValues& values, CGRect visual, CGFloat scale)
{
    auto drawing = keptDrawingRect(layer, values, scale);
    return drawing ? CGRectUnion(visual, *drawing) : visual;
}
