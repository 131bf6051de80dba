#include "QuartzCore/CARenderer.h"

#include "Foundation/KernelThreads.h"
#include "Foundation/RunLoop.h"
#include "QuartzCore/CABackdropLayer.h"
#include "QuartzCore/CADamageRegion.h"
#include "QuartzCore/CALayerExtent.h"
#include "QuartzCore/CAShadowPainter.h"

#include <algorithm>
#include <array>

namespace {

// Pictures and masks drawn apart at once, in pixels: bounds the memory a
// snapshot of many big strokes takes.
constexpr double kPixelsDrawnApartAtOnce = 32.0 * 1024 * 1024;

CGFloat clampedCornerRadius(CGRect bounds, CGFloat radius)
{
    return std::min(radius, std::min(bounds.size.width, bounds.size.height) / 2);
}

CGPath roundedPath(CGRect rect, CGFloat radius)
{
    radius = clampedCornerRadius(rect, radius);
    return radius > 0 ? CGPath::withRoundedRect(rect, radius, radius) : CGPath::withRect(rect);
}

bool isVisible(const std::optional<CGColor>& color)
{
    return color && color->a > 0;
}

// Pixels per point where the context's current transform puts them.
CGFloat pixelDensity(CGContext& context, CGFloat scale)
{
    CGAffineTransform ctm = context.CTM();
    return scale * std::sqrt(std::fabs(ctm.a * ctm.d - ctm.b * ctm.c));
}

} // namespace

void CARenderer::render(CALayer& root, CGContext& context)
{
    render(root, context, RunLoop::main().now());
}

void CARenderer::render(CALayer& root, CGContext& context, double time)
{
    renderLayer(root, context, { time, context.scale() });
}

void CARenderer::render(CALayer& root, CGContext& context, double time, const CADamageRegion& damage)
{
    renderLayer(root, context, { time, context.scale(), true, &damage });
}

void CARenderer::redraw(const std::vector<CALayer*>& roots, CGContext& context, double time, const CADamageRegion& damage)
{
    context.saveGState();
    damage.clip(context);
    context.setFillColor(CGColor::black());
    context.fillRect(context.clipBoundingBox());
    for (CALayer* root : roots)
        render(*root, context, time, damage);
    context.restoreGState();
}

void CARenderer::renderAfresh(CALayer& root, CGContext& context)
{
    renderLayer(root, context, { RunLoop::main().now(), context.scale(), false });
}

std::shared_ptr<CGImage> CARenderer::renderToImage(CALayer& root, CGSize sizeInPoints, CGFloat scale)
{
    if (!(scale > 0) || !std::isfinite(sizeInPoints.width) || !std::isfinite(sizeInPoints.height))
        return nullptr;
    int widthPx = static_cast<int>(std::ceil(sizeInPoints.width * scale));
    int heightPx = static_cast<int>(std::ceil(sizeInPoints.height * scale));
    auto context = CGContext::bitmap(widthPx, heightPx, scale, false);
    if (!context)
        return nullptr;
    render(root, *context);
    return context->makeImage();
}

void CARenderer::renderLayer(CALayer& layer, CGContext& context, const Pass& pass, const DrawnApart* apart)
{
    if (layer.isHidden())
        return;
    CALayerValues values = layer.presentationValues(pass.time);
    if (!(values.opacity > 0))
        return;
    // A layer scaled to nothing (as at the end of a shrink) shows nothing.
    CGAffineTransform geometry = CALayerExtent::toSuperlayer(values, layer.anchorPoint());
    if (CALayerExtent::isDegenerate(geometry))
        return;
    bool isolated = values.opacity < 1 || layer.mask() || CALayerExtent::castsShadow(values);
    context.saveGState();
    context.concatCTM(geometry);
    std::optional<CGRect> extent;
    if (isolated || pass.damage)
        extent = CALayerExtent::visual(layer, values, pass.time);
    if (!pass.damage || touchesDamage(context, CALayerExtent::reach(layer, values, *extent, pass.scale), pass)) {
        if (isolated)
            renderIsolated(layer, values, *extent, context, pass, apart);
        else
            renderBody(layer, values, context, pass);
    }
    context.restoreGState();
}

// Whether the extent, in the context's user space, reaches a pixel to redraw.
bool CARenderer::touchesDamage(CGContext& context, CGRect extent, const Pass& pass)
{
    extent = CGRectStandardize(extent);
    const std::array<CGPoint, 4> corners { { { CGRectGetMinX(extent), CGRectGetMinY(extent) }, { CGRectGetMaxX(extent), CGRectGetMinY(extent) },
        { CGRectGetMinX(extent), CGRectGetMaxY(extent) }, { CGRectGetMaxX(extent), CGRectGetMaxY(extent) } } };
    CGFloat minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (CGPoint corner : corners) {
        cairo_user_to_device(context.cairo(), &corner.x, &corner.y);
        minX = std::min(minX, corner.x);
        minY = std::min(minY, corner.y);
        maxX = std::max(maxX, corner.x);
        maxY = std::max(maxY, corner.y);
    }
    CGRect pixels = CGRectMake(minX * pass.scale, minY * pass.scale, (maxX - minX) * pass.scale, (maxY - minY) * pass.scale);
    return pass.damage->intersects(CADamageRegion::enclosing(pixels).inflated(1));
}

// Drawn apart first, so the shadow, the mask and the opacity apply to the
// layer and its sublayers as one picture.
void CARenderer::renderIsolated(CALayer& layer, const CALayerValues& values, CGRect extent, CGContext& context, const Pass& pass,
    const DrawnApart* apart)
{
    cairo_t* cairo = context.cairo();
    // A mask that covers nothing hides the whole layer: it is not even drawn,
    // so a hidden layer keeps no drawing of its own.
    if (layer.mask() && CGRectIsEmpty(extent))
        return;
    // On whole pixels, nothing of the layer is cut, and the clip stays a set
    // of pixels that bands and groups drawn apart can take on.
    context.clipToRect(context.onWholePixels(extent, CGPixelRounding::outward));
    if (apart) {
        cairo_pattern_t* picture = context.patternOfDetachedGroup(*apart->picture);
        cairo_pattern_t* mask = context.patternOfDetachedGroup(*apart->mask);
        layThroughMask(context, picture, mask, values.opacity, extent);
        cairo_pattern_destroy(mask);
        cairo_pattern_destroy(picture);
        return;
    }
    // A shadow alone needs no picture of its own: shadow and body go straight
    // onto the target, sparing a bitmap the size of the layer.
    bool composited = layer.mask() || values.opacity < 1;
    if (composited)
        cairo_push_group(cairo);
    auto outline = CALayerExtent::castsShadow(values) && !layer.shadowPath() ? CALayerExtent::opaqueOutline(layer, values, pass.time) : std::nullopt;
    if (outline) {
        // An opaque photo's shadow is its rectangle's: the photo needs no
        // picture of its own to measure it, and goes straight onto the target.
        CGPath rectangle = CGPath::withRect(*outline);
        castShadow(layer, values, { &rectangle, nullptr, *outline, *outline }, context, pass);
        renderBody(layer, values, context, pass);
    } else if (CALayerExtent::castsShadow(values)) {
        cairo_push_group(cairo);
        renderBody(layer, values, context, pass);
        cairo_pattern_t* body = cairo_pop_group(cairo);
        const auto& shadowPath = layer.shadowPath();
        castShadow(layer, values,
            { shadowPath ? &*shadowPath : nullptr, body, shadowPath ? shadowPath->pathBoundingBox() : CALayerExtent::body(layer, values, pass.time) },
            context, pass);
        paintPicture(context, body, 1, extent);
        cairo_pattern_destroy(body);
    } else {
        renderBody(layer, values, context, pass);
    }
    if (!composited)
        return;
    cairo_pattern_t* picture = cairo_pop_group(cairo);
    if (!layer.mask()) {
        paintPicture(context, picture, values.opacity, extent);
        cairo_pattern_destroy(picture);
        return;
    }
    cairo_push_group(cairo);
    renderLayer(*layer.mask(), context, pass);
    cairo_pattern_t* mask = cairo_pop_group(cairo);
    layThroughMask(context, picture, mask, values.opacity, extent);
    cairo_pattern_destroy(mask);
    cairo_pattern_destroy(picture);
}

// At full opacity the picture goes through the mask straight onto the target.
void CARenderer::layThroughMask(CGContext& context, cairo_pattern_t* picture, cairo_pattern_t* mask, double opacity, CGRect extent)
{
    bool fades = opacity < 1;
    if (fades)
        cairo_push_group(context.cairo());
    context.drawInBands([&](CGContext& band) { maskThrough(band, picture, mask); }, extent);
    if (fades) {
        cairo_pattern_t* masked = cairo_pop_group(context.cairo());
        paintPicture(context, masked, opacity, extent);
        cairo_pattern_destroy(masked);
    }
}

// For a snapshot, the masked sublayers' pictures and masks, which do not
// depend on what lies beneath them, are drawn apart at once on the kernel
// threads, a batch at a time, then laid on in order.
void CARenderer::renderSublayersAfresh(const std::vector<std::shared_ptr<CALayer>>& sublayers, CGContext& context, const Pass& pass)
{
    for (std::size_t first = 0; first < sublayers.size();) {
        std::vector<std::optional<DrawnApart>> batch;
        double pixels = 0;
        while (first + batch.size() < sublayers.size() && pixels < kPixelsDrawnApartAtOnce) {
            batch.push_back(setApart(*sublayers[first + batch.size()], context, pass));
            if (const auto& apart = batch.back())
                pixels += 2.0 * cairo_image_surface_get_width(cairo_get_target(apart->picture->cairo()))
                    * cairo_image_surface_get_height(cairo_get_target(apart->picture->cairo()));
        }
        KernelThreads::parallelFor(batch.size(), [&](std::size_t begin, std::size_t end) {
            for (std::size_t index = begin; index < end; ++index) {
                if (!batch[index])
                    continue;
                CALayer& layer = *sublayers[first + index];
                renderBody(layer, layer.presentationValues(pass.time), *batch[index]->picture, pass);
                renderLayer(*layer.mask(), *batch[index]->mask, pass);
            }
        });
        for (std::size_t index = 0; index < batch.size(); ++index)
            renderLayer(*sublayers[first + index], context, pass, batch[index] ? &*batch[index] : nullptr);
        first += batch.size();
    }
}

// Groups for a masked layer's picture and mask, under the transform and
// clip it will be laid on with; none for a layer drawn in the usual way.
std::optional<CARenderer::DrawnApart> CARenderer::setApart(CALayer& layer, CGContext& context, const Pass& pass)
{
    CALayerValues values = layer.presentationValues(pass.time);
    CGAffineTransform geometry = CALayerExtent::toSuperlayer(values, layer.anchorPoint());
    if (layer.isHidden() || !layer.mask() || !(values.opacity > 0) || CALayerExtent::isDegenerate(geometry) || CALayerExtent::castsShadow(values)
        || readsWhatLiesBeneath(layer))
        return std::nullopt;
    CGRect extent = CALayerExtent::visual(layer, values, pass.time);
    if (CGRectIsEmpty(extent))
        return std::nullopt;
    context.saveGState();
    context.concatCTM(geometry);
    context.clipToRect(context.onWholePixels(extent, CGPixelRounding::outward));
    DrawnApart apart { context.detachedGroup(), context.detachedGroup() };
    context.restoreGState();
    if (!apart.picture || !apart.mask)
        return std::nullopt;
    return apart;
}

bool CARenderer::readsWhatLiesBeneath(const CALayer& layer)
{
    if (dynamic_cast<const CABackdropLayer*>(&layer))
        return true;
    const auto& sublayers = layer.sublayers();
    return std::any_of(sublayers.begin(), sublayers.end(), [](const auto& sublayer) { return readsWhatLiesBeneath(*sublayer); })
        || (layer.mask() && readsWhatLiesBeneath(*layer.mask()));
}

void CARenderer::castShadow(CALayer& layer, const CALayerValues& values, const CAShadowPainter::Shape& shape, CGContext& context, const Pass& pass)
{
    context.saveGState();
    if (layer.masksToBounds()) {
        context.addPath(roundedPath(values.bounds, values.cornerRadius));
        context.clip();
    }
    CAShadowPainter::paint(context, values, shape, pixelDensity(context, pass.scale), layer.shadowCache());
    context.restoreGState();
}

// Photo-sized pictures take every core.
void CARenderer::paintPicture(CGContext& context, cairo_pattern_t* picture, double alpha, CGRect extent)
{
    context.drawInBands(
        [&](CGContext& band) {
            cairo_pattern_t* source = band.patternForDrawing(picture);
            cairo_set_source(band.cairo(), source);
            cairo_paint_with_alpha(band.cairo(), alpha);
            cairo_pattern_destroy(source);
        },
        extent);
}

void CARenderer::maskThrough(CGContext& context, cairo_pattern_t* picture, cairo_pattern_t* mask)
{
    cairo_pattern_t* source = context.patternForDrawing(picture);
    cairo_pattern_t* through = context.patternForDrawing(mask);
    cairo_set_source(context.cairo(), source);
    cairo_mask(context.cairo(), through);
    cairo_pattern_destroy(through);
    cairo_pattern_destroy(source);
}

void CARenderer::renderBody(CALayer& layer, const CALayerValues& values, CGContext& context, const Pass& pass)
{
    drawBackground(values, context);
    context.saveGState();
    if (layer.masksToBounds()) {
        context.addPath(roundedPath(values.bounds, values.cornerRadius));
        context.clip();
    }
    drawContents(layer, values, context);
    drawDelegateContent(layer, values, context, pass);
    layer.renderOwnContent(context);
    if (pass.keepsDrawings) {
        for (const auto& sublayer : std::vector(layer.sublayers()))
            renderLayer(*sublayer, context, pass);
    } else {
        renderSublayersAfresh(std::vector(layer.sublayers()), context, pass);
    }
    context.restoreGState();
    drawBorder(values, context);
}

void CARenderer::drawBackground(const CALayerValues& values, CGContext& context)
{
    if (!isVisible(values.backgroundColor) || CGRectIsEmpty(values.bounds))
        return;
    context.setFillColor(*values.backgroundColor);
    context.beginPath();
    context.addPath(roundedPath(values.bounds, values.cornerRadius));
    context.fillPath();
}

void CARenderer::drawContents(const CALayer& layer, const CALayerValues& values, CGContext& context)
{
    if (auto rect = CALayerExtent::contentsRect(layer, values))
        context.drawImage(*layer.contents(), *rect);
}

// The kept drawing has the model size; while the bounds animate it stretches.
void CARenderer::drawDelegateContent(CALayer& layer, const CALayerValues& values, CGContext& context, const Pass& pass)
{
    if (!pass.keepsDrawings) {
        drawDelegateContentAfresh(layer, values, context);
        return;
    }
    auto drawn = layer.displayIfNeeded(pass.scale);
    if (!drawn)
        return;
    CGSize modelSize = layer.bounds().size;
    CGSize drawnSize { drawn->width() / pass.scale, drawn->height() / pass.scale };
    CGSize shown { drawnSize.width * values.bounds.size.width / modelSize.width,
        drawnSize.height * values.bounds.size.height / modelSize.height };
    context.drawImage(*drawn, { values.bounds.origin, shown });
}

// As the kept drawing would show: clipped to the whole pixels its bitmap
// covers, stretched while the bounds animate. Whole pixels also keep the
// clip a set of pixels, which photo-sized drawing needs to run in bands.
void CARenderer::drawDelegateContentAfresh(CALayer& layer, const CALayerValues& values, CGContext& context)
{
    auto delegate = layer.delegate();
    CGRect model = layer.bounds();
    if (!delegate || CGRectIsEmpty(model) || CGRectIsEmpty(values.bounds))
        return;
    context.saveGState();
    context.clipToRect(context.onWholePixels(values.bounds, CGPixelRounding::outward));
    context.translateCTM(values.bounds.origin.x, values.bounds.origin.y);
    context.scaleCTM(values.bounds.size.width / model.size.width, values.bounds.size.height / model.size.height);
    context.translateCTM(-model.origin.x, -model.origin.y);
    delegate->drawLayerInContext(layer, context);
    context.restoreGState();
}

// Inside the bounds: the band between the rounded bounds and the same shape
// inset by the border width.
void CARenderer::drawBorder(const CALayerValues& values, CGContext& context)
{
    CGFloat width = values.borderWidth;
    if (!(width > 0) || !(values.borderColor.a > 0) || CGRectIsEmpty(values.bounds))
        return;
    CGRect outer = values.bounds;
    CGFloat radius = clampedCornerRadius(outer, values.cornerRadius);
    context.setFillColor(values.borderColor);
    context.beginPath();
    context.addPath(roundedPath(outer, radius));
    if (2 * width < std::min(outer.size.width, outer.size.height))
        context.addPath(roundedPath(CGRectInset(outer, width, width), std::max(radius - width, CGFloat(0))));
    context.fillPath(CGPathFillRule::evenOdd);
}
