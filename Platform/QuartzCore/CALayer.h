#pragma once

#include "CoreGraphics/CGImage.h"
#include "CoreGraphics/CGPath.h"
#include "Foundation/NSObject.h"
#include "QuartzCore/CABasicAnimation.h"
#include "QuartzCore/CALayerDelegate.h"
#include "QuartzCore/CALayerValues.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CAShadowCache;
class CGContext;

// Where a layer's contents image goes inside its bounds. Top and bottom mean
// top and bottom as seen on screen.
enum class CALayerContentsGravity {
    resize,
    resizeAspect,
    resizeAspectFill,
    center,
    top,
    bottom,
    left,
    right,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
};

// A rectangle of visual content in a tree of layers, as the platform's.
// Geometry: a layer's bounds is its own coordinate space; its position is
// where its anchor point sits in the superlayer's space, and its transform
// applies about that point. Changes of animatable properties inside an open
// CAAnimationContext are animated; see CAAnimationContext.
class CALayer : public NSObject {
public:
    CALayer();
    ~CALayer() override;

    static std::shared_ptr<CALayer> layer();

    // For debugging and for finding layers in tests.
    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    // Geometry.
    CGRect bounds() const { return m_model.bounds; }
    void setBounds(CGRect bounds);
    CGPoint position() const { return m_model.position; }
    void setPosition(CGPoint position);
    CGPoint anchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(CGPoint anchorPoint);
    // The smallest rectangle in the superlayer holding the transformed bounds.
    CGRect frame() const;
    // Sets bounds size and position; the bounds origin is kept.
    void setFrame(CGRect frame);
    CGAffineTransform affineTransform() const { return m_model.transform; }
    void setAffineTransform(const CGAffineTransform& transform);
    // Layer coordinates to the superlayer's, for the model values.
    CGAffineTransform transformToSuperlayer() const;
    // Converts between this layer's space and another layer's of the same
    // tree (none: the root's superlayer space).
    CGPoint convertPointToLayer(CGPoint point, const CALayer* layer) const;
    CGPoint convertPointFromLayer(CGPoint point, const CALayer* layer) const;
    CGRect convertRectToLayer(CGRect rect, const CALayer* layer) const;
    CGRect convertRectFromLayer(CGRect rect, const CALayer* layer) const;

    // Looks.
    const std::optional<CGColor>& backgroundColor() const { return m_model.backgroundColor; }
    void setBackgroundColor(const std::optional<CGColor>& color);
    CGFloat cornerRadius() const { return m_model.cornerRadius; }
    void setCornerRadius(CGFloat radius);
    CGFloat borderWidth() const { return m_model.borderWidth; }
    void setBorderWidth(CGFloat width);
    const CGColor& borderColor() const { return m_model.borderColor; }
    void setBorderColor(const CGColor& color);
    float opacity() const { return static_cast<float>(m_model.opacity); }
    void setOpacity(float opacity);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks);

    const std::optional<CGColor>& shadowColor() const { return m_model.shadowColor; }
    void setShadowColor(const std::optional<CGColor>& color);
    float shadowOpacity() const { return static_cast<float>(m_model.shadowOpacity); }
    void setShadowOpacity(float opacity);
    CGSize shadowOffset() const { return m_model.shadowOffset; }
    void setShadowOffset(CGSize offset);
    CGFloat shadowRadius() const { return m_model.shadowRadius; }
    void setShadowRadius(CGFloat radius);
    const std::optional<CGPath>& shadowPath() const { return m_shadowPath; }
    void setShadowPath(const std::optional<CGPath>& path);

    // Only the mask's alpha counts; it clips sublayers too. It is placed in
    // this layer's coordinate space, like a sublayer, and belongs to no tree.
    const std::shared_ptr<CALayer>& mask() const { return m_mask; }
    void setMask(std::shared_ptr<CALayer> mask);

    const std::shared_ptr<CGImage>& contents() const { return m_contents; }
    void setContents(std::shared_ptr<CGImage> contents);
    CALayerContentsGravity contentsGravity() const { return m_contentsGravity; }
    void setContentsGravity(CALayerContentsGravity gravity);
    // Pixels of the contents image per point, for the gravities that keep its size.
    CGFloat contentsScale() const { return m_contentsScale; }
    void setContentsScale(CGFloat scale);

    // The tree.
    const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return m_sublayers; }
    std::shared_ptr<CALayer> superlayer() const { return m_superlayer.lock(); }
    // Each of these first removes the layer from its current superlayer. A
    // layer cannot become its own descendant.
    void addSublayer(const std::shared_ptr<CALayer>& layer);
    void insertSublayerAtIndex(const std::shared_ptr<CALayer>& layer, std::size_t index);
    void insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const CALayer* sibling);
    void insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const CALayer* sibling);
    void removeFromSuperlayer();

    // Draws the layer and its sublayers into a context in the layer's own
    // coordinate space, as they look at this moment.
    void renderInContext(CGContext& context);

    // Custom drawing.
    std::shared_ptr<CALayerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::weak_ptr<CALayerDelegate>& delegate);
    void setNeedsDisplay();
    bool needsDisplay() const { return m_needsDisplay; }
    // When set, a change of the bounds size marks the layer for display.
    bool needsDisplayOnBoundsChange() const { return m_needsDisplayOnBoundsChange; }
    void setNeedsDisplayOnBoundsChange(bool needsDisplay) { m_needsDisplayOnBoundsChange = needsDisplay; }
    // Draws through the delegate when marked, or when the kept drawing no
    // longer matches the bounds size or the scale; returns what is kept.
    std::shared_ptr<CGImage> displayIfNeeded(CGFloat scale);
    // The renderer's record of the last shadow cast, to reuse its blur.
    CAShadowCache& shadowCache() const;

    // Whether the layer keeps a drawing of its own (for memory checks).
    bool holdsDrawing() const { return m_drawn.image != nullptr; }

    // Animations.
    // Replaces (and so interrupts) any animation under the same key.
    void addAnimationForKey(const std::shared_ptr<CABasicAnimation>& animation, const std::string& key);
    std::shared_ptr<CABasicAnimation> animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    // A copy holding the values on screen at RunLoop::main().now(): no
    // sublayers, delegate or animations.
    std::shared_ptr<CALayer> presentationLayer() const;
    // The model values with the animations of that moment applied.
    CALayerValues presentationValues(double time) const;
    const CALayerValues& modelValues() const { return m_model; }
    // Whether this layer, its mask or any descendant has an animation that
    // has not ended by that time (a delayed one counts).
    bool hasRunningAnimationsInTree(double time) const;

    // Bumped on every change of any layer (property, tree, animation,
    // display request), so a window redraws only when something changed.
    static std::uint64_t changeGeneration();
    // The generation of this layer's own last change: a property, its mask,
    // an animation, a display request, or its insertion into a superlayer.
    std::uint64_t changeStamp() const { return m_changeStamp; }
    // Unique among all layers of the process, never reused.
    std::uint64_t layerID() const { return m_layerID; }
    // Whether any animation is attached, running or waiting to start or end.
    bool hasAnimations() const { return !m_animations.empty(); }

    // Content a subclass draws itself, above the delegate's drawing and
    // below the sublayers; the renderer calls these.
    virtual void renderOwnContent(CGContext& context) const;
    // Where that content may reach, in the layer's coordinates.
    virtual std::optional<CGRect> ownContentExtent() const;

protected:
    // Stamps this layer and moves the global generation.
    void markChanged();
    // A layer of the same class carrying this layer's non-animatable looks.
    virtual std::shared_ptr<CALayer> makeBlankCopy() const;
    void copyLooksFrom(const CALayer& other);

private:
    struct AnimationEntry {
        std::string key;
        std::shared_ptr<CABasicAnimation> animation;
    };
    struct DrawnContent {
        std::shared_ptr<CGImage> image;
        CGSize size;
        CGFloat scale = 0;
    };

    void changeAnimatableValue(const std::string& key, const CAAnimationValue& value);
    void animationDidEnd(const CABasicAnimation* animation);
    std::optional<std::size_t> indexOfAnimation(const std::string& key) const;
    bool isAncestorOrSelf(const CALayer* layer) const;
    bool prepareToAdopt(const std::shared_ptr<CALayer>& layer);
    std::optional<std::size_t> indexOfSublayer(const CALayer* layer) const;
    CGAffineTransform transformToRoot() const;

    const std::uint64_t m_layerID;
    std::uint64_t m_changeStamp = 0;
    std::string m_name;
    CALayerValues m_model;
    CGPoint m_anchorPoint { 0.5, 0.5 };
    bool m_hidden = false;
    bool m_masksToBounds = false;
    std::optional<CGPath> m_shadowPath;
    std::shared_ptr<CALayer> m_mask;
    std::shared_ptr<CGImage> m_contents;
    CALayerContentsGravity m_contentsGravity = CALayerContentsGravity::resize;
    CGFloat m_contentsScale = 1;

    std::vector<std::shared_ptr<CALayer>> m_sublayers;
    std::weak_ptr<CALayer> m_superlayer;

    std::weak_ptr<CALayerDelegate> m_delegate;
    bool m_needsDisplay = false;
    bool m_needsDisplayOnBoundsChange = false;
    DrawnContent m_drawn;

    std::vector<AnimationEntry> m_animations;
    mutable std::once_flag m_shadowCacheMade;
    mutable std::unique_ptr<CAShadowCache> m_shadowCache;
};
