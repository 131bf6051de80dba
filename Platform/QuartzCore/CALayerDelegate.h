#pragma once

#include "CoreGraphics/CGGeometry.h"

#include <optional>

class CALayer;
class CGContext;

// Draws a layer's content. The layer keeps what was drawn and asks again
// after setNeedsDisplay() or when its size or the screen scale changes.
class CALayerDelegate {
public:
    virtual ~CALayerDelegate() = default;
    // The context's user space is the layer's bounds coordinate space.
    virtual void drawLayerInContext(CALayer& layer, CGContext& context) = 0;
    // Where the drawing is known to be one opaque rectangle and nothing
    // else (an opaque photo), that rectangle in bounds space. A shadow can
    // then be cast from it without drawing the layer apart first.
    virtual std::optional<CGRect> opaqueDrawingRect(const CALayer&) const { return std::nullopt; }
    // Where all of the drawing lands, in bounds space, when that is known to
    // be less than the bounds (an image placed in part of them).
    virtual std::optional<CGRect> drawingRect(const CALayer&) const { return std::nullopt; }
};
