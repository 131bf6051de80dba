#pragma once

#include "CoreGraphics/CGGeometry.h"

#include <vector>

class CGContext;

// The pixels of a frame to redraw: a short list of whole-pixel boxes that
// never overlap. A box that overlaps another, or costs no more joined to it,
// merges with it, so a frame clips to a few rectangles, never to many. (A
// clip of overlapping rectangles is a path to Cairo, not a set of whole
// pixels, and what is drawn through it comes out a shade apart.)
class CADamageRegion {
public:
    // Pixels x0 ≤ x < x1, y0 ≤ y < y1.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

        bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
        long long area() const { return isEmpty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
        bool intersects(const Box& other) const;
        Box united(const Box& other) const;
        Box intersected(const Box& other) const;
        // An empty box stays empty.
        Box inflated(int pixels) const { return isEmpty() ? Box {} : Box { x0 - pixels, y0 - pixels, x1 + pixels, y1 + pixels }; }
        bool operator==(const Box&) const = default;
    };

    // The smallest box holding a rectangle given in pixels; empty for an
    // empty or non-finite rectangle.
    static Box enclosing(CGRect pixels);

    void add(const Box& box);
    bool isEmpty() const { return m_boxes.empty(); }
    bool intersects(const Box& box) const;
    const std::vector<Box>& boxes() const { return m_boxes; }
    Box bounds() const;

    // Intersects the context's clip with the region. The region is in pixels
    // of the context's target, at the context's scale, under no transform.
    void clip(CGContext& context) const;

private:
    void merge(Box box);

    std::vector<Box> m_boxes;
};
