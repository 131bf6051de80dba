/*
 * Implements the layer: validates and stores its properties, keeps the sublayer tree, runs its
 * animations and draws delegate content on demand. Animatable properties live in m_model and all
 * go through changeAnimatableValue. Inside an open CAAnimationContext, that call first adds a
 * basic animation from the value now on screen to the new one. Every visible change ends in
 * markChanged, which stamps the layer from one process-wide counter, so readers of changeStamp()
 * and changeGeneration() can tell what changed since they last looked. presentationValues lays
 * running animations over m_model, and a run-loop callback posted by addAnimationForKey removes
 * each animation when it ends.
 */
#include "QuartzCore/CALayer.h"

#include "CoreGraphics/CGContext.h"
#include "Foundation/RunLoop.h"
#include "QuartzCore/CAAnimationContext.h"
#include "QuartzCore/CARenderer.h"
#include "QuartzCore/CAShadowCache.h"

#include <atomic>
#include <iostream>

namespace {

// One counter shared by all layers; markChanged pre-increments it, so the first stamp is 1 and a
// never-changed layer's stamp of 0 is below every change.
std::atomic<std::uint64_t> generation { 0 };
// Pre-incremented in the constructor, so IDs start at 1; the atomic increment keeps them distinct
// even when layers are made on several threads.
std::atomic<std::uint64_t> lastLayerID { 0 };

// Each setter drops input holding NaN or infinity: setPosition({NaN, 0}) leaves the position as it
// was and stamps nothing.
bool isFinite(CGFloat value)
{
    return std::isfinite(value);
}

bool isFinite(CGPoint point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

bool isFinite(CGSize size)
{
    return std::isfinite(size.width) && std::isfinite(size.height);
}

bool isFinite(CGRect rect)
{
    return isFinite(rect.origin) && isFinite(rect.size);
}

bool isFinite(const CGAffineTransform& t)
{
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) && std::isfinite(t.tx) && std::isfinite(t.ty);
}

} // namespace

CALayer::CALayer()
    : m_layerID(++lastLayerID)
{
}

// Animations still running are cut short; their contexts learn they did not finish.
CALayer::~CALayer()
{
    for (auto& entry : m_animations)
        entry.animation->stop(false);
}

std::shared_ptr<CALayer> CALayer::layer()
{
    return make<CALayer>();
}

std::uint64_t CALayer::changeGeneration()
{
    return generation.load();
}

void CALayer::markChanged()
{
    // The pre-increment returns the new count, so right after a change the layer's stamp equals
    // changeGeneration(): with the counter at 41, both read 42.
    m_changeStamp = ++generation;
}

void CALayer::changeAnimatableValue(const std::string& key, const CAAnimationValue& value)
{
    // An equal value returns at once, so it creates no animation and no stamp.
    if (m_model.valueForKey(key) == value)
        return;
    if (auto* context = CAAnimationContext::current()) {
        double now = RunLoop::main().now();
        // The start is the presentation value at this moment, so a new change during a running
        // animation continues from what is shown instead of jumping back to the old model value.
        auto onScreen = presentationValues(now).valueForKey(key);
        // When the screen already shows the target, as when an animation in flight stands at it,
        // no animation is added.
        if (onScreen && *onScreen != value) {
            auto animation = CABasicAnimation::animationWithKeyPath(key, *onScreen, value);
            context->configure(*animation, now);
            // The property name is the key, so this replaces and stops any earlier animation of
            // the same property.
            addAnimationForKey(animation, key);
        }
    }
    // The model takes the final value right away; presentationValues shows the animation over it
    // until its end time.
    m_model.setValueForKey(key, value);
    markChanged();
}

void CALayer::setBounds(CGRect bounds)
{
    if (!isFinite(bounds))
        return;
    // Standardizing makes sizes non-negative by moving the origin: {10, 10, -4, 6} becomes {6, 10,
    // 4, 6}. Comparing afterwards means a flipped rectangle equal to the current one changes
    // nothing.
    bounds = CGRectStandardize(bounds);
    if (m_needsDisplayOnBoundsChange && bounds.size != m_model.bounds.size)
        m_needsDisplay = true;
    changeAnimatableValue("bounds", bounds);
}

void CALayer::setPosition(CGPoint position)
{
    if (isFinite(position))
        changeAnimatableValue("position", position);
}

void CALayer::setAnchorPoint(CGPoint anchorPoint)
{
    // The anchor point is not animatable and lives outside m_model; changing it while position
    // stays put moves the layer's content on screen.
    if (!isFinite(anchorPoint) || anchorPoint == m_anchorPoint)
        return;
    m_anchorPoint = anchorPoint;
    markChanged();
}

// Uses model values only. With bounds size 100×50, anchor (0.5, 0.5), position (200, 100) and the
// identity transform, the rectangle around the anchor is (-50, -25, 100, 50) and the frame is
// (150, 75, 100, 50).
CGRect CALayer::frame() const
{
    CGSize size = m_model.bounds.size;
    CGRect aroundAnchor = CGRectMake(-m_anchorPoint.x * size.width, -m_anchorPoint.y * size.height, size.width, size.height);
    CGRect transformed = CGRectApplyAffineTransform(aroundAnchor, m_model.transform);
    return CGRectOffset(transformed, m_model.position.x, m_model.position.y);
}

void CALayer::setFrame(CGRect frame)
{
    if (!isFinite(frame))
        return;
    frame = CGRectStandardize(frame);
    CGRect bounds = m_model.bounds;
    bounds.size = frame.size;
    setBounds(bounds);
    // The position is worked out from the standardized frame and the anchor: frame (150, 75, 100,
    // 50) with anchor (0.5, 0.5) gives position (200, 100).
    setPosition({ frame.origin.x + m_anchorPoint.x * frame.size.width, frame.origin.y + m_anchorPoint.y * frame.size.height });
}

void CALayer::setAffineTransform(const CGAffineTransform& transform)
{
    if (isFinite(transform))
        changeAnimatableValue("transform", transform);
}

CGAffineTransform CALayer::transformToSuperlayer() const
{
    // Concat(a, b) applies a, then b. The anchor's point in bounds space moves to the origin, the
    // transform turns about it, and the position translates. With bounds (0, 0, 100, 50), anchor
    // (0.5, 0.5) and position (200, 100), the point (50, 25) lands on (200, 100).
    const CGRect& bounds = m_model.bounds;
    auto toAnchor = CGAffineTransformMakeTranslation(-bounds.origin.x - m_anchorPoint.x * bounds.size.width,
        -bounds.origin.y - m_anchorPoint.y * bounds.size.height);
    auto transformed = CGAffineTransformConcat(toAnchor, m_model.transform);
    return CGAffineTransformConcat(transformed, CGAffineTransformMakeTranslation(m_model.position.x, m_model.position.y));
}

CGAffineTransform CALayer::transformToRoot() const
{
    // Appends each ancestor's step in turn, ending in the root's superlayer space; the cost grows
    // with depth.
    CGAffineTransform result = transformToSuperlayer();
    for (auto ancestor = superlayer(); ancestor; ancestor = ancestor->superlayer())
        result = CGAffineTransformConcat(result, ancestor->transformToSuperlayer());
    return result;
}

CGPoint CALayer::convertPointToLayer(CGPoint point, const CALayer* layer) const
{
    CGPoint inRoot = CGPointApplyAffineTransform(point, transformToRoot());
    // A null layer stands for the root's superlayer space; otherwise the point goes into the root
    // space and back out through the inverse of the other layer's path.
    return layer ? CGPointApplyAffineTransform(inRoot, CGAffineTransformInvert(layer->transformToRoot())) : inRoot;
}

CGPoint CALayer::convertPointFromLayer(CGPoint point, const CALayer* layer) const
{
    CGPoint inRoot = layer ? CGPointApplyAffineTransform(point, layer->transformToRoot()) : point;
    return CGPointApplyAffineTransform(inRoot, CGAffineTransformInvert(transformToRoot()));
}

CGRect CALayer::convertRectToLayer(CGRect rect, const CALayer* layer) const
{
    CGAffineTransform toRoot = transformToRoot();
    CGAffineTransform fromRoot = layer ? CGAffineTransformInvert(layer->transformToRoot()) : CGAffineTransformIdentity;
    // CGRectApplyAffineTransform returns the bounding box, so a rotated rectangle comes back
    // larger than the one given.
    return CGRectApplyAffineTransform(rect, CGAffineTransformConcat(toRoot, fromRoot));
}

CGRect CALayer::convertRectFromLayer(CGRect rect, const CALayer* layer) const
{
    CGAffineTransform toRoot = layer ? layer->transformToRoot() : CGAffineTransformIdentity;
    return CGRectApplyAffineTransform(rect, CGAffineTransformConcat(toRoot, CGAffineTransformInvert(transformToRoot())));
}

void CALayer::setBackgroundColor(const std::optional<CGColor>& color)
{
    changeAnimatableValue("backgroundColor", color);
}

void CALayer::setCornerRadius(CGFloat radius)
{
    if (isFinite(radius))
        changeAnimatableValue("cornerRadius", std::max(radius, CGFloat(0)));
}

void CALayer::setBorderWidth(CGFloat width)
{
    if (isFinite(width))
        changeAnimatableValue("borderWidth", std::max(width, CGFloat(0)));
}

void CALayer::setBorderColor(const CGColor& color)
{
    changeAnimatableValue("borderColor", std::optional<CGColor>(color));
}

void CALayer::setOpacity(float opacity)
{
    if (std::isfinite(opacity))
        changeAnimatableValue("opacity", std::clamp(CGFloat(opacity), CGFloat(0), CGFloat(1)));
}

void CALayer::setHidden(bool hidden)
{
    // Flags outside m_model are not animatable; they stamp only on a real change.
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    markChanged();
}

void CALayer::setMasksToBounds(bool masks)
{
    if (masks == m_masksToBounds)
        return;
    m_masksToBounds = masks;
    markChanged();
}

void CALayer::setShadowColor(const std::optional<CGColor>& color)
{
    changeAnimatableValue("shadowColor", color);
}

void CALayer::setShadowOpacity(float opacity)
{
    if (std::isfinite(opacity))
        changeAnimatableValue("shadowOpacity", std::clamp(CGFloat(opacity), CGFloat(0), CGFloat(1)));
}

void CALayer::setShadowOffset(CGSize offset)
{
    if (isFinite(offset))
        changeAnimatableValue("shadowOffset", offset);
}

void CALayer::setShadowRadius(CGFloat radius)
{
    if (isFinite(radius))
        changeAnimatableValue("shadowRadius", std::max(radius, CGFloat(0)));
}

void CALayer::setShadowPath(const std::optional<CGPath>& path)
{
    if (path == m_shadowPath)
        return;
    m_shadowPath = path;
    markChanged();
}

void CALayer::setMask(std::shared_ptr<CALayer> mask)
{
    // Refuses this layer itself, any descendant (mask->isAncestorOrSelf(this)) and any ancestor
    // (isAncestorOrSelf(mask)). A null mask clears it; assigning the same mask again still stamps.
    if (mask && (mask.get() == this || mask->isAncestorOrSelf(this) || isAncestorOrSelf(mask.get()))) {
        std::cerr << "CALayer: a layer cannot be masked by itself or a layer of its own branch\n";
        return;
    }
    m_mask = std::move(mask);
    markChanged();
}

void CALayer::setContents(std::shared_ptr<CGImage> contents)
{
    if (contents == m_contents)
        return;
    m_contents = std::move(contents);
    markChanged();
}

void CALayer::setContentsGravity(CALayerContentsGravity gravity)
{
    if (gravity == m_contentsGravity)
        return;
    m_contentsGravity = gravity;
    markChanged();
}

void CALayer::setContentsScale(CGFloat scale)
{
    // !(scale > 0) also rejects NaN, and isfinite rejects infinity, so only positive finite scales
    // are stored.
    if (!(scale > 0) || !std::isfinite(scale) || scale == m_contentsScale)
        return;
    m_contentsScale = scale;
    markChanged();
}

// True when the given layer is this one or one of its superlayers.
bool CALayer::isAncestorOrSelf(const CALayer* layer) const
{
    for (const CALayer* current = this; current; current = current->m_superlayer.lock().get()) {
        if (current == layer)
            return true;
    }
    return false;
}

bool CALayer::prepareToAdopt(const std::shared_ptr<CALayer>& layer)
{
    // Null is refused. Adopting this layer or one of its ancestors would make a cycle. The layer
    // is then detached, even from this same layer, which shifts the indices of the sublayers after
    // it.
    if (!layer)
        return false;
    if (isAncestorOrSelf(layer.get())) {
        std::cerr << "CALayer: a layer cannot become a sublayer of itself or of its descendants\n";
        return false;
    }
    layer->removeFromSuperlayer();
    return true;
}

std::optional<std::size_t> CALayer::indexOfSublayer(const CALayer* layer) const
{
    for (std::size_t index = 0; index < m_sublayers.size(); ++index) {
        if (m_sublayers[index].get() == layer)
            return index;
    }
    return std::nullopt;
}

void CALayer::addSublayer(const std::shared_ptr<CALayer>& layer)
{
    insertSublayerAtIndex(layer, m_sublayers.size());
}

void CALayer::insertSublayerAtIndex(const std::shared_ptr<CALayer>& layer, std::size_t index)
{
    // Hold the layer: removing it from this very layer may drop the last other reference.
    std::shared_ptr<CALayer> adopted = layer;
    if (!prepareToAdopt(adopted))
        return;
    // The index is clamped, so any index past the end appends. When re-inserting into the same
    // layer, it counts after removal: with [A, B, C], inserting A at 2 gives [B, C, A].
    index = std::min(index, m_sublayers.size());
    m_sublayers.insert(m_sublayers.begin() + static_cast<std::ptrdiff_t>(index), adopted);
    // The link upward is weak, so a sublayer never keeps its superlayer alive.
    adopted->m_superlayer = weakAs<CALayer>();
    // The adopted layer, not this one, is what changed on screen: a hidden
    // layer stacked in damages nothing, and a moved one damages only itself.
    adopted->markChanged();
}

// A sibling that is not a sublayer puts the layer on top.
void CALayer::insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const CALayer* sibling)
{
    std::shared_ptr<CALayer> adopted = layer;
    // Detaching before the sibling is looked up means its index already reflects the removal: with
    // [A, B, C], inserting A above B gives [B, A, C]. The second prepareToAdopt inside
    // insertSublayerAtIndex finds no superlayer and returns at once.
    if (!prepareToAdopt(adopted))
        return;
    auto index = indexOfSublayer(sibling);
    insertSublayerAtIndex(adopted, index ? *index + 1 : m_sublayers.size());
}

// A sibling that is not a sublayer puts the layer at the bottom.
void CALayer::insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const CALayer* sibling)
{
    std::shared_ptr<CALayer> adopted = layer;
    if (!prepareToAdopt(adopted))
        return;
    // A missing sibling gives index 0, the bottom of the stack.
    insertSublayerAtIndex(adopted, indexOfSublayer(sibling).value_or(0));
}

void CALayer::removeFromSuperlayer()
{
    auto parent = superlayer();
    // The link is cleared before the lookup; only a layer actually found in its parent's list is
    // stamped, and the parent's own stamp is left as it was.
    m_superlayer.reset();
    if (!parent)
        return;
    if (auto index = parent->indexOfSublayer(this)) {
        // The superlayer may hold the last reference to this layer.
        auto keepAlive = parent->m_sublayers[*index];
        parent->m_sublayers.erase(parent->m_sublayers.begin() + static_cast<std::ptrdiff_t>(*index));
        markChanged();
    }
}

void CALayer::setDelegate(const std::weak_ptr<CALayerDelegate>& delegate)
{
    m_delegate = delegate;
    // Dropping the kept image means nothing is drawn for the new delegate until setNeedsDisplay,
    // since displayIfNeeded redraws only when marked or when a kept image no longer matches.
    m_drawn = {};
    markChanged();
}

void CALayer::setNeedsDisplay()
{
    m_needsDisplay = true;
    markChanged();
}

std::shared_ptr<CGImage> CALayer::displayIfNeeded(CGFloat scale)
{
    CGSize size = m_model.bounds.size;
    bool stale = m_drawn.image && (m_drawn.size != size || m_drawn.scale != scale);
    if (!m_needsDisplay && !stale)
        return m_drawn.image;
    // The flag is cleared before the delegate draws, so a setNeedsDisplay made during drawing
    // stays set for the next call.
    m_needsDisplay = false;
    auto delegate = m_delegate.lock();
    // Pixel sizes round up: 10.2×5 points at scale 2 give 21×10 pixels. A zero size or no delegate
    // drops the kept image and returns null.
    int widthPx = static_cast<int>(std::ceil(size.width * scale));
    int heightPx = static_cast<int>(std::ceil(size.height * scale));
    auto context = delegate && widthPx > 0 && heightPx > 0 ? CGContext::bitmap(widthPx, heightPx, scale, false) : nullptr;
    if (!context) {
        m_drawn = {};
        return nullptr;
    }
    // Moves the bounds origin to the bitmap's corner, so the delegate draws in bounds coordinates.
    context->translateCTM(-m_model.bounds.origin.x, -m_model.bounds.origin.y);
    delegate->drawLayerInContext(*this, *context);
    m_drawn = { context->makeImage(), size, scale };
    return m_drawn.image;
}

std::optional<std::size_t> CALayer::indexOfAnimation(const std::string& key) const
{
    for (std::size_t index = 0; index < m_animations.size(); ++index) {
        if (m_animations[index].key == key)
            return index;
    }
    return std::nullopt;
}

void CALayer::addAnimationForKey(const std::shared_ptr<CABasicAnimation>& animation, const std::string& key)
{
    if (!animation)
        return;
    // A rejected animation is still stopped, unfinished, so its context hears of it.
    if (!CALayerValues::isAnimatable(animation->keyPath())) {
        std::cerr << "CALayer: \"" << animation->keyPath() << "\" is not an animatable property\n";
        animation->stop(false);
        return;
    }
    removeAnimationForKey(key);
    // An animation with no begin time starts now; endTime() is read only after this, so the posted
    // callback fires at the right moment.
    if (!animation->hasBeginTime())
        animation->setBeginTime(RunLoop::main().now());
    m_animations.push_back({ key, animation });
    std::weak_ptr<CALayer> weakLayer = weakAs<CALayer>();
    std::weak_ptr<CABasicAnimation> weakAnimation = animation;
    // Weak captures keep neither the layer nor the animation alive. A replaced or removed
    // animation that is still alive elsewhere is not found by animationDidEnd, which then returns.
    RunLoop::main().postAfter(animation->endTime(), [weakLayer, weakAnimation] {
        auto layer = weakLayer.lock();
        auto ended = weakAnimation.lock();
        if (layer && ended)
            layer->animationDidEnd(ended.get());
    });
    markChanged();
}

void CALayer::animationDidEnd(const CABasicAnimation* animation)
{
    auto found = std::find_if(m_animations.begin(), m_animations.end(), [animation](const AnimationEntry& entry) {
        return entry.animation.get() == animation;
    });
    if (found == m_animations.end())
        return;
    // The copy keeps the animation alive through stop(true); the list is already updated and
    // stamped when stop runs.
    auto ended = found->animation;
    m_animations.erase(found);
    markChanged();
    ended->stop(true);
}

std::shared_ptr<CABasicAnimation> CALayer::animationForKey(const std::string& key) const
{
    auto index = indexOfAnimation(key);
    return index ? m_animations[*index].animation : nullptr;
}

std::vector<std::string> CALayer::animationKeys() const
{
    std::vector<std::string> keys;
    for (const auto& entry : m_animations)
        keys.push_back(entry.key);
    return keys;
}

void CALayer::removeAnimationForKey(const std::string& key)
{
    auto index = indexOfAnimation(key);
    if (!index)
        return;
    // As in animationDidEnd, the entry is erased and the layer stamped before the animation is
    // stopped.
    auto removed = m_animations[*index].animation;
    m_animations.erase(m_animations.begin() + static_cast<std::ptrdiff_t>(*index));
    markChanged();
    removed->stop(false);
}

void CALayer::removeAllAnimations()
{
    // A moved-from vector is valid but unspecified, so clear() makes it surely empty before any
    // animation is stopped.
    auto removed = std::move(m_animations);
    m_animations.clear();
    if (removed.empty())
        return;
    markChanged();
    for (auto& entry : removed)
        entry.animation->stop(false);
}

CALayerValues CALayer::presentationValues(double time) const
{
    CALayerValues values = m_model;
    // Entries apply in list order, so a later one for the same key path wins. An ended animation
    // (time at or past its end) shows the model value even before its callback removes it.
    for (const auto& entry : m_animations) {
        if (time < entry.animation->endTime())
            values.setValueForKey(entry.animation->keyPath(), entry.animation->valueAt(time));
    }
    return values;
}

bool CALayer::hasRunningAnimationsInTree(double time) const
{
    // Only end times are compared, so an animation waiting to begin counts as running; the mask's
    // tree is searched too.
    for (const auto& entry : m_animations) {
        if (time < entry.animation->endTime())
            return true;
    }
    if (m_mask && m_mask->hasRunningAnimationsInTree(time))
        return true;
    return std::any_of(m_sublayers.begin(), m_sublayers.end(), [time](const auto& sublayer) {
        return sublayer->hasRunningAnimationsInTree(time);
    });
}

std::shared_ptr<CALayer> CALayer::presentationLayer() const
{
    // makeBlankCopy is virtual, so a subclass's copy keeps its class; the model is then replaced
    // with what is on screen. The mask and the kept image are shared with the original, not
    // duplicated.
    auto copy = makeBlankCopy();
    copy->copyLooksFrom(*this);
    copy->m_model = presentationValues(RunLoop::main().now());
    return copy;
}

std::shared_ptr<CALayer> CALayer::makeBlankCopy() const
{
    return layer();
}

void CALayer::copyLooksFrom(const CALayer& other)
{
    m_name = other.m_name;
    m_model = other.m_model;
    m_anchorPoint = other.m_anchorPoint;
    m_hidden = other.m_hidden;
    m_masksToBounds = other.m_masksToBounds;
    m_shadowPath = other.m_shadowPath;
    m_mask = other.m_mask;
    m_contents = other.m_contents;
    m_contentsGravity = other.m_contentsGravity;
    m_contentsScale = other.m_contentsScale;
    m_needsDisplayOnBoundsChange = other.m_needsDisplayOnBoundsChange;
    m_drawn = other.m_drawn;
}

// The base layer draws nothing of its own and reports no extent; subclasses override both.
void CALayer::renderOwnContent(CGContext&) const
{
}

std::optional<CGRect> CALayer::ownContentExtent() const
{
    return std::nullopt;
}

void CALayer::renderInContext(CGContext& context)
{
    // Save and restore leave the caller's context as it was. The inverse placement undoes the
    // layer's position in its superlayer, so the output lands in the layer's own space.
    context.saveGState();
    context.concatCTM(CGAffineTransformInvert(transformToSuperlayer()));
    CARenderer::renderAfresh(*this, context);
    context.restoreGState();
}

CAShadowCache& CALayer::shadowCache() const
{
    // Made once, as bands of one picture may cast the shadow at the same time.
    std::call_once(m_shadowCacheMade, [this] { m_shadowCache = std::make_unique<CAShadowCache>(); });
    return *m_shadowCache;
}
