#include "QuartzCore/CADamageTracker.h"

#include "QuartzCore/CABackdropLayer.h"
#include "QuartzCore/CALayer.h"
#include "QuartzCore/CALayerExtent.h"

#include <cmath>

namespace {

CADamageRegion::Box boxOf(CGRect rect, const CGAffineTransform& toPixels)
{
    return CADamageRegion::enclosing(CGRectApplyAffineTransform(rect, toPixels));
}

// How far past its bounds a backdrop reads, in pixels: three deviations of
// its blur, and a pixel each side for rounding.
int backdropReach(const CABackdropLayer& backdrop, CGFloat scale)
{
    CGFloat sigma = backdrop.blurRadius() * scale;
    return std::isfinite(sigma) && sigma > 0 ? static_cast<int>(std::ceil(3 * sigma)) + 2 : 0;
}

// Whether a picture of the given pixels, drawn into the rectangle, lands
// one picture pixel on one whole device pixel.
bool isPixelForPixel(CGRect rect, double widthPx, double heightPx, const CGAffineTransform& toPixels)
{
    constexpr double tolerance = 1e-6;
    auto isWhole = [](double value) { return std::fabs(value - std::round(value)) < tolerance; };
    CGPoint origin = CGPointApplyAffineTransform(rect.origin, toPixels);
    return toPixels.a > 0 && toPixels.d > 0 && std::fabs(toPixels.a * rect.size.width - widthPx) < tolerance
        && std::fabs(toPixels.d * rect.size.height - heightPx) < tolerance && isWhole(origin.x) && isWhole(origin.y);
}

} // namespace

CADamageRegion CADamageTracker::frameDamage(const std::vector<CALayer*>& roots, int widthPx, int heightPx, CGFloat scale, double time)
{
    Box frame { 0, 0, widthPx, heightPx };
    bool whole = !m_remembers || frame != m_frame || scale != m_scale;
    std::uint64_t generation = CALayer::changeGeneration();
    m_lastTime = m_time;
    m_time = time;
    m_scale = scale;
    m_frame = frame;
    m_current.clear();
    m_currentAnimated.clear();
    m_pieces.clear();
    m_damage = {};
    for (CALayer* root : roots) {
        if (root)
            visit(*root, { CGAffineTransformMakeScale(scale, scale), frame });
    }
    for (const auto& [layerID, box] : m_previous) {
        if (!m_current.contains(layerID))
            m_damage.add(box);
    }
    if (whole) {
        m_damage = {};
        m_damage.add(frame);
    } else {
        spreadThroughPieces();
    }
    std::swap(m_previous, m_current);
    std::swap(m_previousAnimated, m_currentAnimated);
    m_lastGeneration = generation;
    m_remembers = true;
    return m_damage;
}

// Measures the layer bottom-up, as the renderer does, remembering each
// drawn layer on the way; returns the extent in the superlayer's space.
std::optional<CGRect> CADamageTracker::visit(CALayer& layer, const Walk& walk)
{
    if (layer.isHidden())
        return std::nullopt;
    CALayerValues values = layer.presentationValues(m_time);
    CGAffineTransform toSuperlayer = CALayerExtent::toSuperlayer(values, layer.anchorPoint());
    // A layer that draws nothing still counts in its superlayer's extent.
    if (!(values.opacity > 0) || CALayerExtent::isDegenerate(toSuperlayer))
        return CGRectApplyAffineTransform(CALayerExtent::visual(layer, values, m_time), toSuperlayer);
    // Nor does one whose mask covers nothing, with all it holds.
    auto maskExtent = CALayerExtent::maskExtent(layer, m_time);
    if (maskExtent && CGRectIsEmpty(*maskExtent))
        return CGRectApplyAffineTransform(*maskExtent, toSuperlayer);
    CGAffineTransform toPixels = CGAffineTransformConcat(toSuperlayer, walk.superlayerToPixels);
    Box sublayerClip = layer.masksToBounds() ? walk.clip.intersected(boxOf(values.bounds, toPixels)) : walk.clip;
    std::optional<CGRect> sublayers;
    for (const auto& sublayer : layer.sublayers()) {
        if (auto extent = visit(*sublayer, { toPixels, sublayerClip }))
            sublayers = sublayers ? CGRectUnion(*sublayers, *extent) : *extent;
    }
    CGRect extent = CALayerExtent::visual(layer, values, sublayers, m_time);
    if (!(layer.mask() && CGRectIsEmpty(extent)))
        remember(layer, values, extent, toPixels, walk.clip);
    return CGRectApplyAffineTransform(extent, toSuperlayer);
}

void CADamageTracker::remember(const CALayer& layer, const CALayerValues& values, CGRect extent, const CGAffineTransform& toPixels, const Box& clip)
{
    // A pixel more each side for anti-aliased edges.
    Box box = boxOf(CALayerExtent::reach(layer, values, extent, m_scale), toPixels).inflated(1).intersected(clip);
    if (box.isEmpty())
        return;
    m_current[layer.layerID()] = box;
    if (layer.hasAnimations())
        m_currentAnimated[layer.layerID()] = values;
    auto previous = m_previous.find(layer.layerID());
    if (previous == m_previous.end()) {
        m_damage.add(box);
    } else if (previous->second != box || changedSinceLastFrame(layer, values)) {
        m_damage.add(previous->second);
        m_damage.add(box);
    }
    notePieces(layer, values, box, toPixels);
}

void CADamageTracker::notePieces(const CALayer& layer, const CALayerValues& values, const Box& box, const CGAffineTransform& toPixels)
{
    if (isDrawnWholeOnly(layer, values, toPixels))
        m_pieces.push_back({ box });
    if (const auto* backdrop = dynamic_cast<const CABackdropLayer*>(&layer)) {
        int reach = backdropReach(*backdrop, m_scale);
        Box area = boxOf(layer.bounds(), toPixels).inflated(reach).united(box).intersected(m_frame);
        m_pieces.push_back({ area });
    }
}

// A layer drawn apart (shadow, mask, opacity) is one piece, since a shadow
// blurs the whole picture and Cairo draws a group a shade apart where a clip
// cuts it. So is one with slanted or curved edges or a resampled picture:
// a clip that cuts through it moves its anti-aliasing or its filtering by a
// shade beside the cut. Straight edges along the pixel axes and pictures
// copied pixel for pixel come out the same under any clip.
bool CADamageTracker::isDrawnWholeOnly(const CALayer& layer, const CALayerValues& values, const CGAffineTransform& toPixels) const
{
    if (values.opacity < 1 || layer.mask() || CALayerExtent::castsShadow(values))
        return true;
    if (std::fabs(toPixels.b) > 1e-9 || std::fabs(toPixels.c) > 1e-9 || layer.ownContentExtent())
        return true;
    bool drawsRounded = values.cornerRadius > 0
        && ((values.backgroundColor && values.backgroundColor->a > 0) || (values.borderWidth > 0 && values.borderColor.a > 0) || layer.masksToBounds());
    if (drawsRounded)
        return true;
    if (auto contents = CALayerExtent::contentsRect(layer, values); contents && !isPixelForPixel(*contents, layer.contents()->width(), layer.contents()->height(), toPixels))
        return true;
    auto drawing = CALayerExtent::keptDrawingRect(layer, values, m_scale);
    return drawing && !isPixelForPixel(*drawing, std::ceil(layer.bounds().size.width * m_scale), std::ceil(layer.bounds().size.height * m_scale), toPixels);
}

bool CADamageTracker::changedSinceLastFrame(const CALayer& layer, const CALayerValues& values) const
{
    if (layer.changeStamp() > m_lastGeneration)
        return true;
    if (layer.hasAnimations()) {
        auto shown = m_previousAnimated.find(layer.layerID());
        if (shown == m_previousAnimated.end() || shown->second != values)
            return true;
    }
    return layer.mask() && maskChangedSinceLastFrame(*layer.mask());
}

// A mask counts by its whole tree, so any change in it, or an animation
// while the clock moves, changes the layer it masks.
bool CADamageTracker::maskChangedSinceLastFrame(const CALayer& mask) const
{
    if (mask.changeStamp() > m_lastGeneration || (mask.hasAnimations() && m_time != m_lastTime))
        return true;
    if (mask.mask() && maskChangedSinceLastFrame(*mask.mask()))
        return true;
    for (const auto& sublayer : mask.sublayers()) {
        if (maskChangedSinceLastFrame(*sublayer))
            return true;
    }
    return false;
}

// Damage that touches a piece damages all of it, which may touch another
// piece in turn.
void CADamageTracker::spreadThroughPieces()
{
    for (bool grew = true; grew;) {
        grew = false;
        for (auto& piece : m_pieces) {
            if (!piece.damaged && m_damage.intersects(piece.area)) {
                m_damage.add(piece.area);
                piece.damaged = true;
                grew = true;
            }
        }
    }
}
