#pragma once

#include "CoreGraphics/CGContext.h"
#include "QuartzCore/CALayer.h"
#include "QuartzCore/CAShadowPainter.h"

#include <memory>
#include <vector>

class CADamageRegion;

// Draws a layer tree as the platform composites it. For each layer, under
// its transform about its anchor point: shadow, background (rounded by the
// corner radius), contents by gravity, the delegate's drawing, the layer's
// own content (shapes), the sublayers, and the border inside the bounds;
// contents through sublayers are clipped to the rounded bounds when the
// layer masks to its bounds. All of it is multiplied by the opacity and
// clipped by the mask's alpha. Hidden layers draw nothing. The values drawn
// are the presentation values of the moment.
class CARenderer {
public:
    // At RunLoop::main().now(). The context's user space is the root's
    // superlayer space.
    static void render(CALayer& root, CGContext& context);
    static void render(CALayer& root, CGContext& context, double time);
    // Draws only the layers that reach the region (pixels of the context's
    // target); the caller clips the context to it.
    static void render(CALayer& root, CGContext& context, double time, const CADamageRegion& damage);
    // Redraws the region of a kept frame: black, then the trees back to
    // front, there only; the rest of the frame stays as it was.
    static void redraw(const std::vector<CALayer*>& roots, CGContext& context, double time, const CADamageRegion& damage);
    // A one-off picture (a snapshot at any scale): the delegates draw straight
    // into the context, so the layers' kept drawings, which serve the screen,
    // are neither replaced nor joined by a bitmap of this size.
    static void renderAfresh(CALayer& root, CGContext& context);
    // A fresh transparent bitmap of the size in points at the scale, the
    // tree drawn into it; none for an impossible size.
    static std::shared_ptr<CGImage> renderToImage(CALayer& root, CGSize sizeInPoints, CGFloat scale);

private:
    struct Pass {
        double time;
        // Pixels per point of the target, for the layers' drawing caches.
        CGFloat scale;
        bool keepsDrawings = true;
        // When set, layers that miss it are skipped.
        const CADamageRegion* damage = nullptr;
    };

    // A masked layer's picture and mask, drawn apart ahead of laying it on.
    struct DrawnApart {
        std::unique_ptr<CGContext> picture;
        std::unique_ptr<CGContext> mask;
    };

    static void renderLayer(CALayer& layer, CGContext& context, const Pass& pass, const DrawnApart* apart = nullptr);
    static bool touchesDamage(CGContext& context, CGRect extent, const Pass& pass);
    static void renderIsolated(CALayer& layer, const CALayerValues& values, CGRect extent, CGContext& context, const Pass& pass,
        const DrawnApart* apart);
    static void renderSublayersAfresh(const std::vector<std::shared_ptr<CALayer>>& sublayers, CGContext& context, const Pass& pass);
    static std::optional<DrawnApart> setApart(CALayer& layer, CGContext& context, const Pass& pass);
    static bool readsWhatLiesBeneath(const CALayer& layer);
    static void layThroughMask(CGContext& context, cairo_pattern_t* picture, cairo_pattern_t* mask, double opacity, CGRect extent);
    static void maskThrough(CGContext& context, cairo_pattern_t* picture, cairo_pattern_t* mask);
    static void castShadow(CALayer& layer, const CALayerValues& values, const CAShadowPainter::Shape& shape, CGContext& context, const Pass& pass);
    static void paintPicture(CGContext& context, cairo_pattern_t* picture, double alpha, CGRect extent);
    static void renderBody(CALayer& layer, const CALayerValues& values, CGContext& context, const Pass& pass);
    static void drawBackground(const CALayerValues& values, CGContext& context);
    static void drawContents(const CALayer& layer, const CALayerValues& values, CGContext& context);
    static void drawDelegateContent(CALayer& layer, const CALayerValues& values, CGContext& context, const Pass& pass);
    static void drawDelegateContentAfresh(CALayer& layer, const CALayerValues& values, CGContext& context);
    static void drawBorder(const CALayerValues& values, CGContext& context);
};
