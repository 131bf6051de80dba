#pragma once

class CAShadowCache;

#include "CoreGraphics/CGContext.h"
#include "QuartzCore/CALayerValues.h"

#include <optional>

// Paints a layer's shadow: the alpha of its shape (the shadow path, or what
// the layer drew), blurred with σ = shadowRadius / 2, moved by the shadow
// offset and tinted with the shadow colour × shadow opacity. Works in the
// layer's coordinate space at the pixel density the context shows it at.
class CAShadowPainter {
public:
    struct Shape {
        // Either a path...
        const CGPath* path = nullptr;
        // ...or a pattern of the layer's drawing covering extent.
        cairo_pattern_t* drawing = nullptr;
        CGRect extent;
        // Where the layer's drawing is known to be opaque, when it is.
        std::optional<CGRect> opaqueCore = std::nullopt;
    };

    static void paint(CGContext& context, const CALayerValues& values, const Shape& shape, CGFloat pixelsPerPoint, CAShadowCache& cache);

    // pixels beyond the edges count as transparent.
    static void blurAlpha(std::uint8_t* data, int width, int height, int stride, double sigma);
};
