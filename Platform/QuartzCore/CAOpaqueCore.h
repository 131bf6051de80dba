#pragma once

#include "CoreGraphics/CGGeometry.h"

#include <cairo.h>

#include <optional>

// The part of a layer's drawing that hides whatever lies beneath it: the
// rectangle about the drawing's centre where every pixel is fully opaque,
// as a photo is. A shadow needs no painting there.
class CAOpaqueCore {
public:
    // In user space, a pixel inside the opaque pixels on every side; none
    // when the drawing is not a bitmap drawn upright, or its centre is not
    // opaque.
    static std::optional<CGRect> of(cairo_pattern_t* drawing, CGRect extent);

private:
    struct PixelRect {
        int x0, y0, x1, y1;
    };
    static std::optional<PixelRect> opaqueRectAbout(cairo_surface_t* surface, int centreX, int centreY);
    static bool isOpaque(cairo_surface_t* surface, const PixelRect& rect);
};
