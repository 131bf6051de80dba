#pragma once

#include "QuartzCore/CALayer.h"

#include <optional>

// Where a layer draws: the geometry the renderer draws by and the damage
// tracker measures by, so the two always agree. Extents are in the layer's
// own coordinates and hold what the layer may touch, sublayers and shadow
// included, cut by its mask.
class CALayerExtent {
public:
    // Layer coordinates to the superlayer's, for the given values.
    static CGAffineTransform toSuperlayer(const CALayerValues& values, CGPoint anchorPoint);
    // A transform that squashes the layer to nothing; such a layer shows nothing.
    static bool isDegenerate(const CGAffineTransform& transform);
    static bool castsShadow(const CALayerValues& values);
    // Where the contents image goes, by the gravity; none without an image.
    static std::optional<CGRect> contentsRect(const CALayer& layer, const CALayerValues& values);

    // The layer's own drawing and its sublayers', without the shadow.
    static CGRect body(const CALayer& layer, const CALayerValues& values, double time);
    // With the shadow, cut by the mask.
    static CGRect visual(const CALayer& layer, const CALayerValues& values, double time);
    // The same, from the union of the unhidden sublayers' visual extents in
    // this layer's space (none when there are none), for a walk that has
    // measured the sublayers already.
    static CGRect visual(const CALayer& layer, const CALayerValues& values, const std::optional<CGRect>& sublayers, double time);
    // Where the layer's mask lets it show, in the layer's space; none without a mask.
    static std::optional<CGRect> maskExtent(const CALayer& layer, double time);
    // A visual extent in the superlayer's space: unhidden sublayers only.
    static std::optional<CGRect> inSuperlayer(const CALayer& layer, double time);
    // Where the layer's kept drawing shows: it covers whole pixels at the
    // scale, so it may overhang the bounds. None without a drawing.
    static std::optional<CGRect> keptDrawingRect(const CALayer& layer, const CALayerValues& values, CGFloat scale);
    // The visual extent with the kept drawing.
    static CGRect reach(const CALayer& layer, const CALayerValues& values, CGRect visual, CGFloat scale);
    // The one opaque rectangle that is all of the layer's body, when its
    // delegate knows its drawing to be that and nothing else shows outside
    // it: no contents, background, border or own content, and sublayers
    // within it.
    static std::optional<CGRect> opaqueOutline(const CALayer& layer, const CALayerValues& values, double time);

private:
    // Where a mask layer lets its owner show, in the mask's own space.
    static CGRect coverage(const CALayer& mask, const CALayerValues& values, double time);
    static CGRect body(const CALayer& layer, const CALayerValues& values, const std::optional<CGRect>& sublayers);
    static bool drawsOnlyThroughDelegate(const CALayer& layer, const CALayerValues& values);
    static std::optional<CGRect> inkedInSuperlayer(const CALayer& layer, double time);
    static std::optional<CGRect> sublayers(const CALayer& layer, double time);
};
