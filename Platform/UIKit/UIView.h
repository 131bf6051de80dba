#pragma once

#include "CoreGraphics/CGAffineTransform.h"
#include "QuartzCore/CALayer.h"
#include "UIKit/Graphics/UIColor.h"
#include "UIKit/Graphics/UITraitCollection.h"
#include "UIKit/NSLayoutConstraint.h"
#include "UIKit/UILayoutItem.h"
#include "UIKit/UIResponder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NSCoder;
class UIAppearanceProxy;
class UIEvent;
class UIGestureRecognizer;
class UILayoutGuide;
class UIViewController;
class UIWindow;

enum class UIViewContentMode {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};

enum class UILayoutConstraintAxis { Horizontal = 0, Vertical = 1 };

using UIViewAnimationOptions = unsigned long;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseInOut = 0 << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseIn = 1 << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseOut = 2 << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveLinear = 3 << 16;

inline constexpr CGFloat UIViewNoIntrinsicMetric = -1;

class UIView : public UIResponder, public UILayoutItem, public CALayerDelegate {
public:
    explicit UIView(CGRect frame = CGRectZero);
    // The archive initialiser: interface files create views by class name.
    explicit UIView(NSCoder* coder);
    ~UIView() override;

    const std::shared_ptr<CALayer>& layer() const { return m_layer; }

    // Geometry
    CGRect frame() const;
    virtual void setFrame(CGRect frame);
    CGRect bounds() const { return m_layer->bounds(); }
    virtual void setBounds(CGRect bounds);
    CGPoint center() const { return m_layer->position(); }
    void setCenter(CGPoint center);
    CGAffineTransform transform() const { return m_layer->affineTransform(); }
    void setTransform(const CGAffineTransform& transform);

    // Looks
    std::shared_ptr<UIColor> backgroundColor() const { return m_backgroundColor; }
    virtual void setBackgroundColor(std::shared_ptr<UIColor> color);
    CGFloat alpha() const { return m_layer->opacity(); }
    void setAlpha(CGFloat alpha);
    bool isHidden() const { return m_layer->isHidden(); }
    void setHidden(bool hidden);
    bool clipsToBounds() const { return m_layer->masksToBounds(); }
    void setClipsToBounds(bool clips);
    UIViewContentMode contentMode() const { return m_contentMode; }
    virtual void setContentMode(UIViewContentMode mode);

    // The view's own tint, else the one an appearance rule gives views in
    // its containers, else its superview's, else the default blue.
    std::shared_ptr<UIColor> tintColor() const;
    void setTintColor(std::shared_ptr<UIColor> color);
    virtual void tintColorDidChange();
    // Sets looks for the views inside controllers of the named classes.
    static std::shared_ptr<UIAppearanceProxy> appearanceWhenContainedInInstancesOfClasses(std::vector<std::string> classNames);

    // Appearance: the view's override, else its superview's (or its view
    // controller's), else the window's, else the screen's.
    UIUserInterfaceStyle overrideUserInterfaceStyle() const { return m_overrideStyle; }
    void setOverrideUserInterfaceStyle(UIUserInterfaceStyle style);
    std::shared_ptr<UITraitCollection> traitCollection() const;
    virtual void traitCollectionDidChange(const std::shared_ptr<UITraitCollection>& previous);
    // Called when something above the view changed the traits it inherits.
    void traitEnvironmentDidChange(const std::shared_ptr<UITraitCollection>& previous);

    // Interaction
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    long tag() const { return m_tag; }
    void setTag(long tag) { m_tag = tag; }
    // This view when its tag matches, else the first match in a depth-first search.
    std::shared_ptr<UIView> viewWithTag(long tag);

    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return m_gestureRecognizers; }
    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);

    // A mouse pointer entered or left the view (or one of its subviews).
    virtual void hoverChanged(bool inside) { }

    virtual std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event);
    virtual bool pointInside(CGPoint point, UIEvent* event);

    CGPoint convertPointToView(CGPoint point, const UIView* view) const;
    CGPoint convertPointFromView(CGPoint point, const UIView* view) const;
    CGRect convertRectToView(CGRect rect, const UIView* view) const;
    CGRect convertRectFromView(CGRect rect, const UIView* view) const;

    // Hierarchy
    std::shared_ptr<UIView> superview() const { return m_superview.lock(); }
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return m_subviews; }
    virtual std::shared_ptr<UIWindow> window() const;
    void addSubview(const std::shared_ptr<UIView>& view);
    void insertSubviewAtIndex(const std::shared_ptr<UIView>& view, size_t index);
    void insertSubviewAboveSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling);
    void insertSubviewBelowSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const std::shared_ptr<UIView>& view);
    void sendSubviewToBack(const std::shared_ptr<UIView>& view);
    bool isDescendantOfView(const UIView* view) const;

    virtual void willMoveToSuperview(const std::shared_ptr<UIView>& newSuperview) { }
    virtual void didMoveToSuperview() { }
    virtual void didMoveToWindow() { }
    virtual void didAddSubview(const std::shared_ptr<UIView>& subview) { }
    virtual void willRemoveSubview(const std::shared_ptr<UIView>& subview) { }

    // Layout
    virtual void layoutSubviews();
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    void layoutIfNeeded();
    virtual CGSize intrinsicContentSize() const { return { UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric }; }
    void invalidateIntrinsicContentSize();
    virtual CGSize sizeThatFits(CGSize size) const;
    void sizeToFit();

    bool translatesAutoresizingMaskIntoConstraints() const { return m_translatesAutoresizingMask; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
    UILayoutPriority contentHuggingPriorityForAxis(UILayoutConstraintAxis axis) const;
    void setContentHuggingPriorityForAxis(UILayoutPriority priority, UILayoutConstraintAxis axis);
    UILayoutPriority contentCompressionResistancePriorityForAxis(UILayoutConstraintAxis axis) const;
    void setContentCompressionResistancePriorityForAxis(UILayoutPriority priority, UILayoutConstraintAxis axis);

    // The constraints installed on this view, in the order they were activated.
    const NSLayoutConstraints& constraints() const { return m_constraints; }
    void addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
    void removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
    void addConstraints(const NSLayoutConstraints& constraints);

    const std::vector<std::shared_ptr<UILayoutGuide>>& layoutGuides() const { return m_layoutGuides; }
    void addLayoutGuide(const std::shared_ptr<UILayoutGuide>& guide);
    void removeLayoutGuide(const std::shared_ptr<UILayoutGuide>& guide);
    std::shared_ptr<UILayoutGuide> safeAreaLayoutGuide();
    virtual UIEdgeInsets safeAreaInsets() const;
    virtual void safeAreaInsetsDidChange() { }

    // Drawing: views that draw their own content override drawRect.
    virtual void drawRect(CGContext& context, CGRect rect) { }
    // Views that override drawRect answer true, so their layer asks them to draw.
    virtual bool drawsOwnContent() const { return false; }
    void setNeedsDisplay();
    void drawLayerInContext(CALayer& layer, CGContext& context) override;
    // Draws the view and everything in it, as they are on screen, scaled
    // into a rectangle of the current context; laid out first when asked.
    bool drawViewHierarchyInRect(CGContext& context, CGRect rect, bool afterScreenUpdates);

    // The view controller whose root view this is, if any.
    std::shared_ptr<UIViewController> viewController() const { return m_viewController.lock(); }
    void setViewController(const std::shared_ptr<UIViewController>& controller) { m_viewController = controller; }
    std::shared_ptr<UIResponder> nextResponder() const override;

    UIView* layoutContainer() const override { return m_superview.lock().get(); }
    NSObject& layoutObject() override { return *this; }

    // Animations: changes made inside the block animate from what is on screen.
    static void animateWithDuration(double duration, const std::function<void()>& animations,
        std::function<void(bool finished)> completion = nullptr);
    static void animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
        const std::function<void()>& animations, std::function<void(bool finished)> completion);
    static void performWithoutAnimation(const std::function<void()>& actions);

    // Places the view at the frame the layout engine solved for it.
    void applyLayoutEngineFrame();

protected:
    UIView(CGRect frame, std::shared_ptr<CALayer> layer);

    // Re-resolves the view's dynamic colours against its current traits.
    virtual void updateResolvedColors();

private:
    void insertSubview(const std::shared_ptr<UIView>& view, size_t index);
    void attachLayerDelegate();
    void detachFromSuperview();
    void notifyTintChanged();
    void notifyMovedToWindow();
    void frameDidChange(CGSize oldSize);
    void deactivateConstraintsLeavingSubtree();
    void layoutSubtreeIfNeeded(bool force);
    UIView* rootView();

    std::shared_ptr<CALayer> m_layer;
    std::weak_ptr<UIView> m_superview;
    std::vector<std::shared_ptr<UIView>> m_subviews;
    std::weak_ptr<UIViewController> m_viewController;
    std::shared_ptr<UIColor> m_backgroundColor;
    std::shared_ptr<UIColor> m_tintColor;
    UIUserInterfaceStyle m_overrideStyle = UIUserInterfaceStyle::unspecified;
    UIViewContentMode m_contentMode = UIViewContentMode::ScaleToFill;
    bool m_userInteractionEnabled = true;
    bool m_translatesAutoresizingMask = true;
    bool m_needsLayout = true;
    long m_tag = 0;
    UILayoutPriority m_hugging[2] = { UILayoutPriorityDefaultLow, UILayoutPriorityDefaultLow };
    UILayoutPriority m_compressionResistance[2] = { UILayoutPriorityDefaultHigh, UILayoutPriorityDefaultHigh };
    NSLayoutConstraints m_constraints;
    std::vector<std::shared_ptr<UILayoutGuide>> m_layoutGuides;
    std::shared_ptr<UILayoutGuide> m_safeAreaLayoutGuide;
    std::vector<std::shared_ptr<UIGestureRecognizer>> m_gestureRecognizers;
};
