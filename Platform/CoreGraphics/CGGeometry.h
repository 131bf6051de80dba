/*
 * Plain value types for points, sizes, vectors, rectangles and edge insets in double-precision
 * CGFloat, with free functions over them. Most rectangle helpers standardize first, so a rectangle
 * with a negative size acts as the area it spans; CGRectIsEmpty and UIEdgeInsetsInsetRect use the
 * stored fields as given.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

using CGFloat = double;

struct CGPoint {
    CGFloat x = 0;
    CGFloat y = 0;
    bool operator==(const CGPoint&) const = default;
};

struct CGSize {
    CGFloat width = 0;
    CGFloat height = 0;
    bool operator==(const CGSize&) const = default;
};

struct CGVector {
    CGFloat dx = 0;
    CGFloat dy = 0;
    bool operator==(const CGVector&) const = default;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
    bool operator==(const CGRect&) const = default;
};

inline constexpr CGPoint CGPointZero {};
inline constexpr CGSize CGSizeZero {};
inline constexpr CGRect CGRectZero {};

inline CGPoint CGPointMake(CGFloat x, CGFloat y) { return { x, y }; }
inline CGSize CGSizeMake(CGFloat width, CGFloat height) { return { width, height }; }
inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat width, CGFloat height) { return { { x, y }, { width, height } }; }

// A rectangle with a negative size is read as the rectangle it spans.
inline CGRect CGRectStandardize(CGRect rect)
{
    // Example: (10, 0, -4, 5) becomes (6, 0, 4, 5).
    if (rect.size.width < 0) {
        rect.origin.x += rect.size.width;
        rect.size.width = -rect.size.width;
    }
    if (rect.size.height < 0) {
        rect.origin.y += rect.size.height;
        rect.size.height = -rect.size.height;
    }
    return rect;
}

inline CGFloat CGRectGetMinX(CGRect r) { return CGRectStandardize(r).origin.x; }
inline CGFloat CGRectGetMinY(CGRect r) { return CGRectStandardize(r).origin.y; }
inline CGFloat CGRectGetWidth(CGRect r) { return std::fabs(r.size.width); }
inline CGFloat CGRectGetHeight(CGRect r) { return std::fabs(r.size.height); }
inline CGFloat CGRectGetMaxX(CGRect r) { return CGRectGetMinX(r) + CGRectGetWidth(r); }
inline CGFloat CGRectGetMaxY(CGRect r) { return CGRectGetMinY(r) + CGRectGetHeight(r); }
inline CGFloat CGRectGetMidX(CGRect r) { return CGRectGetMinX(r) + CGRectGetWidth(r) / 2; }
inline CGFloat CGRectGetMidY(CGRect r) { return CGRectGetMinY(r) + CGRectGetHeight(r) / 2; }

// Only an exact zero counts as empty; negative and NaN sizes do not.
inline bool CGRectIsEmpty(CGRect r) { return r.size.width == 0 || r.size.height == 0; }

// Half-open, as the platform's: the maximum edges are outside.
inline bool CGRectContainsPoint(CGRect r, CGPoint p)
{
    // Example: (0, 0, 10, 10) contains (0, 0) but not (10, 5).
    return p.x >= CGRectGetMinX(r) && p.x < CGRectGetMaxX(r) && p.y >= CGRectGetMinY(r) && p.y < CGRectGetMaxY(r);
}

inline CGRect CGRectOffset(CGRect r, CGFloat dx, CGFloat dy)
{
    // The result is standardized even when the input had a negative size.
    r = CGRectStandardize(r);
    r.origin.x += dx;
    r.origin.y += dy;
    return r;
}

inline CGRect CGRectInset(CGRect r, CGFloat dx, CGFloat dy)
{
    r = CGRectStandardize(r);
    // Positive insets shrink each side; an inset beyond half the size leaves a negative size, as
    // width 4 inset by 3 gives -2.
    return { { r.origin.x + dx, r.origin.y + dy }, { r.size.width - 2 * dx, r.size.height - 2 * dy } };
}

inline CGRect CGRectIntersection(CGRect a, CGRect b)
{
    CGFloat minX = std::max(CGRectGetMinX(a), CGRectGetMinX(b));
    CGFloat minY = std::max(CGRectGetMinY(a), CGRectGetMinY(b));
    CGFloat maxX = std::min(CGRectGetMaxX(a), CGRectGetMaxX(b));
    CGFloat maxY = std::min(CGRectGetMaxY(a), CGRectGetMaxY(b));
    // Rectangles that only touch give a zero-size line where they meet: (0, 0, 5, 5) and (5, 0, 5,
    // 5) give (5, 0, 0, 5). Only rectangles strictly apart give CGRectZero.
    if (maxX < minX || maxY < minY)
        return CGRectZero;
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

inline CGRect CGRectUnion(CGRect a, CGRect b)
{
    // An empty rectangle adds nothing, even where its origin lies far off: the union with (100,
    // 100, 0, 0) is the other rectangle.
    if (CGRectIsEmpty(a))
        return CGRectStandardize(b);
    if (CGRectIsEmpty(b))
        return CGRectStandardize(a);
    CGFloat minX = std::min(CGRectGetMinX(a), CGRectGetMinX(b));
    CGFloat minY = std::min(CGRectGetMinY(a), CGRectGetMinY(b));
    CGFloat maxX = std::max(CGRectGetMaxX(a), CGRectGetMaxX(b));
    CGFloat maxY = std::max(CGRectGetMaxY(a), CGRectGetMaxY(b));
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

inline bool CGRectContainsRect(CGRect outer, CGRect inner)
{
    // Edges may coincide, so a rectangle contains itself.
    return CGRectGetMinX(inner) >= CGRectGetMinX(outer) && CGRectGetMaxX(inner) <= CGRectGetMaxX(outer)
        && CGRectGetMinY(inner) >= CGRectGetMinY(outer) && CGRectGetMaxY(inner) <= CGRectGetMaxY(outer);
}

// Insets of a rectangle's edges, as views and safe areas use them.
struct UIEdgeInsets {
    CGFloat top = 0;
    CGFloat left = 0;
    CGFloat bottom = 0;
    CGFloat right = 0;
    bool operator==(const UIEdgeInsets&) const = default;
};

inline constexpr UIEdgeInsets UIEdgeInsetsZero {};

inline CGRect UIEdgeInsetsInsetRect(CGRect r, UIEdgeInsets insets)
{
    // Not standardized, so negative sizes stay as given, and insets larger than the size leave a
    // negative width or height.
    return CGRectMake(r.origin.x + insets.left, r.origin.y + insets.top,
        r.size.width - insets.left - insets.right, r.size.height - insets.top - insets.bottom);
}
