#include "QuartzCore/CADamageRegion.h"

#include "CoreGraphics/CGContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// More boxes cost more in clipping than they save in drawing.
constexpr std::size_t maximumBoxes = 8;

int clampedToInt(double value)
{
    constexpr double limit = std::numeric_limits<int>::max() / 2;
    return static_cast<int>(std::clamp(value, -limit, limit));
}

} // namespace

bool CADamageRegion::Box::intersects(const Box& other) const
{
    return !intersected(other).isEmpty();
}

CADamageRegion::Box CADamageRegion::Box::united(const Box& other) const
{
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    return { std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1) };
}

CADamageRegion::Box CADamageRegion::Box::intersected(const Box& other) const
{
    return { std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1) };
}

CADamageRegion::Box CADamageRegion::enclosing(CGRect pixels)
{
    pixels = CGRectStandardize(pixels);
    if (CGRectIsEmpty(pixels) || !std::isfinite(pixels.origin.x) || !std::isfinite(pixels.origin.y)
        || !std::isfinite(pixels.size.width) || !std::isfinite(pixels.size.height))
        return {};
    return { clampedToInt(std::floor(CGRectGetMinX(pixels))), clampedToInt(std::floor(CGRectGetMinY(pixels))),
        clampedToInt(std::ceil(CGRectGetMaxX(pixels))), clampedToInt(std::ceil(CGRectGetMaxY(pixels))) };
}

void CADamageRegion::add(const Box& box)
{
    if (!box.isEmpty())
        merge(box);
}

// A box joins any box it overlaps or whose union with it wastes no more
// than the two share, repeatedly, since the grown box may meet another one.
void CADamageRegion::merge(Box box)
{
    for (bool merged = true; merged;) {
        merged = false;
        for (auto existing = m_boxes.begin(); existing != m_boxes.end(); ++existing) {
            Box united = existing->united(box);
            if (existing->intersects(box) || united.area() <= existing->area() + box.area()) {
                box = united;
                m_boxes.erase(existing);
                merged = true;
                break;
            }
        }
    }
    m_boxes.push_back(box);
    if (m_boxes.size() <= maximumBoxes)
        return;
    // Too many: the newest joins the box it grows least.
    Box newest = m_boxes.back();
    m_boxes.pop_back();
    auto cheapest = std::min_element(m_boxes.begin(), m_boxes.end(), [&newest](const Box& a, const Box& b) {
        return a.united(newest).area() - a.area() < b.united(newest).area() - b.area();
    });
    Box grown = cheapest->united(newest);
    m_boxes.erase(cheapest);
    merge(grown);
}

bool CADamageRegion::intersects(const Box& box) const
{
    return std::any_of(m_boxes.begin(), m_boxes.end(), [&box](const Box& mine) { return mine.intersects(box); });
}

CADamageRegion::Box CADamageRegion::bounds() const
{
    Box result;
    for (const auto& box : m_boxes)
        result = result.united(box);
    return result;
}

void CADamageRegion::clip(CGContext& context) const
{
    cairo_t* cairo = context.cairo();
    CGFloat scale = context.scale();
    cairo_new_path(cairo);
    for (const auto& box : m_boxes)
        cairo_rectangle(cairo, box.x0 / scale, box.y0 / scale, (box.x1 - box.x0) / scale, (box.y1 - box.y0) / scale);
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cairo);
}
