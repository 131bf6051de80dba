#pragma once

#include "CoreGraphics/CGAffineTransform.h"
#include "CoreGraphics/CGColor.h"
#include "CoreGraphics/CGImage.h"
#include "CoreGraphics/CGPath.h"

#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum class CGPixelRounding { outward, inward };

// A drawing destination with the platform's model: y down, user space in
// points, the target's pixels per point given by its scale. Wraps a Cairo
// context; the fill and stroke colours and the alpha are kept here so
// saveGState/restoreGState cover them as the platform's do.
class CGContext {
public:
    // Draws through an existing Cairo context, which it keeps a reference on.
    explicit CGContext(cairo_t* cairo);
    CGContext(const CGContext&) = delete;
    CGContext& operator=(const CGContext&) = delete;
    ~CGContext();

    // A context over a fresh bitmap of widthPx × heightPx pixels, user space
    // in points (pixels ÷ scale). Transparent, or opaque black when opaque.
    // None, with a message on stderr, for an impossible size or scale.
    static std::shared_ptr<CGContext> bitmap(int widthPx, int heightPx, CGFloat scale, bool opaque);
    // A snapshot of the target's pixels; none when the target is not a bitmap.
    std::shared_ptr<CGImage> makeImage() const;
    // The target's pixels handed over as an image, without a copy, for a
    // context whose drawing is done: from then on it draws into nothing.
    std::shared_ptr<CGImage> takeImage();

    cairo_t* cairo() const { return m_cairo; }
    // Pixels per point of the target (not counting the current transform).
    CGFloat scale() const;

    void saveGState();
    void restoreGState();

    void translateCTM(CGFloat tx, CGFloat ty);
    void scaleCTM(CGFloat sx, CGFloat sy);
    void rotateCTM(CGFloat angle);
    void concatCTM(const CGAffineTransform& transform);
    // User space to points of the target.
    CGAffineTransform CTM() const;
    // The rectangle moved out (or in) to the nearest pixel edges of the
    // target, under a transform that only scales and moves; as it is under
    // any other.
    CGRect onWholePixels(CGRect rect, CGPixelRounding rounding) const;

    void setFillColor(const CGColor& color);
    void setStrokeColor(const CGColor& color);
    // Multiplies everything drawn afterwards.
    void setAlpha(CGFloat alpha);
    CGFloat alpha() const { return m_states.back().alpha; }
    void setLineWidth(CGFloat width);
    void setLineCap(CGLineCap cap);
    void setLineJoin(CGLineJoin join);
    void setMiterLimit(CGFloat limit);
    // No lengths: solid lines.
    void setLineDash(CGFloat phase, const std::vector<CGFloat>& lengths);

    void beginPath();
    void addPath(const CGPath& path);
    // Both consume the current path.
    void fillPath(CGPathFillRule rule = CGPathFillRule::winding);
    void strokePath();

    void fillRect(CGRect rect);
    void strokeRect(CGRect rect);
    // Makes the rectangle transparent.
    void clearRect(CGRect rect);
    void fillEllipseInRect(CGRect rect);
    void strokeEllipseInRect(CGRect rect);

    void clipToRect(CGRect rect);
    // Intersects the clip with the current path and consumes the path.
    void clip(CGPathFillRule rule = CGPathFillRule::winding);
    CGRect clipBoundingBox() const;

    // The image stretched to fill the rectangle, picture top at the rectangle's top.
    void drawImage(const CGImage& image, CGRect rect);
    // The colour painted through the image's alpha, as a template symbol is tinted.
    void fillImageMask(const CGImage& mask, CGRect rect, const CGColor& color);

    // Runs the drawing once per horizontal band of the pixels that the clip
    // and the area (in user space) leave, all bands at once on the kernel
    // threads, each through a context over the same pixels with this one's
    // transform, clip and state, so a big drawing takes every core. The
    // drawing must only read what the bands share. Small areas, targets that
    // are not bitmaps and clips that are not rectangles draw here, in one go.
    void drawInBands(const std::function<void(CGContext&)>& drawing, std::optional<CGRect> area = std::nullopt);
    // Off, drawInBands draws in one go, as a band's own context does.
    void setDrawsInBands(bool enabled) { m_drawsInBands = enabled; }
    // The pattern to set as a source or mask here, with a reference for the
    // caller. A band, or a group drawn apart, takes its own view of a
    // picture's pixels, as Cairo shares a picture's pixel descriptor between
    // patterns without a lock.
    cairo_pattern_t* patternForDrawing(cairo_pattern_t* pattern) const;

    // A context over a new transparent bitmap covering this one's clip,
    // mapped and clipped as this one: a group to draw apart, on another
    // thread while others draw theirs. None when the clip covers nothing or
    // is not rectangles.
    std::unique_ptr<CGContext> detachedGroup() const;
    // The group's picture as a pattern to draw here, where the transform is
    // the one the group was made under; the caller destroys it.
    cairo_pattern_t* patternOfDetachedGroup(const CGContext& group) const;

private:
    struct GraphicsState {
        CGColor fillColor = CGColor::black();
        CGColor strokeColor = CGColor::black();
        CGFloat alpha = 1;
    };

    GraphicsState& state() { return m_states.back(); }
    void setSource(const CGColor& color);
    // A pattern mapping the image's pixels onto the rectangle; the caller destroys it.
    CGRect alignedToPixels(const CGImage& image, CGRect rect) const;
    cairo_pattern_t* imagePattern(const CGImage& image, CGRect rect) const;
    void paintImage(const CGImage& image, CGRect rect);
    struct PixelRows {
        int top;
        int bottom;
    };
    struct PixelBox {
        int left;
        int top;
        int right;
        int bottom;
    };
    // The target's pixels that the clip (and the area) reach.
    PixelBox clippedPixels(std::optional<CGRect> area) const;
    std::vector<PixelRows> bands(std::optional<CGRect> area) const;
    void inheritStateOf(const CGContext& other, const cairo_rectangle_list_t& clip);
    std::unique_ptr<CGContext> contextForBand(PixelRows rows, const cairo_rectangle_list_t& clip) const;

    cairo_t* m_cairo;
    std::vector<GraphicsState> m_states { GraphicsState {} };
    bool m_drawsInBands = true;
    // Drawn on a worker alongside other contexts over shared pictures.
    bool m_drawsAlongsideOthers = false;
};
