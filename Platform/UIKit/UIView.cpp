#include "UIKit/UIView.h"

#include "CoreGraphics/CGContext.h"
#include "QuartzCore/CAAnimationContext.h"
#include "UIKit/LayoutEngine.h"
#include "UIKit/UIAppearanceProxy.h"
#include "UIKit/UIGestureRecognizer.h"
#include "UIKit/UILayoutGuide.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIViewController.h"
#include "UIKit/UIWindow.h"

#include <algorithm>

namespace {

// Below this alpha a view is treated as invisible and takes no touches.
constexpr CGFloat kMinimumHitTestAlpha = 0.01;

int axisIndex(UILayoutConstraintAxis axis)
{
    return axis == UILayoutConstraintAxis::Horizontal ? 0 : 1;
}

CAMediaTimingFunction timingFunctionForOptions(UIViewAnimationOptions options)
{
    switch (options & (3 << 16)) {
    case UIViewAnimationOptionCurveEaseIn:
        return CAMediaTimingFunction::easeIn();
    case UIViewAnimationOptionCurveEaseOut:
        return CAMediaTimingFunction::easeOut();
    case UIViewAnimationOptionCurveLinear:
        return CAMediaTimingFunction::linear();
    default:
        return CAMediaTimingFunction::easeInEaseOut();
    }
}

} // namespace

UIView::UIView(CGRect frame)
    : UIView(frame, CALayer::layer())
{
}

UIView::UIView(NSCoder*)
    : UIView(CGRectZero)
{
}

UIView::UIView(CGRect frame, std::shared_ptr<CALayer> layer)
    : m_layer(std::move(layer))
{
    setFrame(frame);
}

UIView::~UIView()
{
    for (auto& constraint : m_constraints)
        LayoutEngine::shared().uninstall(*constraint);
    for (auto& subview : m_subviews)
        subview->m_superview.reset();
    LayoutEngine::shared().forget(*this);
}

// MARK: Geometry

CGRect UIView::frame() const
{
    return m_layer->frame();
}

void UIView::setFrame(CGRect frame)
{
    CGSize oldSize = bounds().size;
    m_layer->setFrame(frame);
    frameDidChange(oldSize);
}

void UIView::setBounds(CGRect bounds)
{
    CGSize oldSize = this->bounds().size;
    m_layer->setBounds(bounds);
    frameDidChange(oldSize);
}

void UIView::setCenter(CGPoint center)
{
    m_layer->setPosition(center);
    frameDidChange(bounds().size);
}

void UIView::setTransform(const CGAffineTransform& transform)
{
    m_layer->setAffineTransform(transform);
}

void UIView::frameDidChange(CGSize oldSize)
{
    if (m_translatesAutoresizingMask && LayoutEngine::shared().knows(*this))
        LayoutEngine::shared().itemChanged(*this);
    if (oldSize != bounds().size) {
        setNeedsLayout();
        if (m_layer->needsDisplayOnBoundsChange())
            m_layer->setNeedsDisplay();
    }
}

// MARK: Looks

void UIView::setBackgroundColor(std::shared_ptr<UIColor> color)
{
    m_backgroundColor = std::move(color);
    updateResolvedColors();
}

void UIView::setAlpha(CGFloat alpha)
{
    m_layer->setOpacity(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

void UIView::setHidden(bool hidden)
{
    m_layer->setHidden(hidden);
}

void UIView::setClipsToBounds(bool clips)
{
    m_layer->setMasksToBounds(clips);
}

void UIView::setContentMode(UIViewContentMode mode)
{
    m_contentMode = mode;
}

void UIView::updateResolvedColors()
{
    if (!m_backgroundColor) {
        m_layer->setBackgroundColor(std::nullopt);
        return;
    }
    m_layer->setBackgroundColor(m_backgroundColor->resolvedColorWithTraitCollection(*traitCollection())->CGColor());
}

std::shared_ptr<UIColor> UIView::tintColor() const
{
    if (m_tintColor)
        return m_tintColor;
    if (auto ruled = UIAppearanceProxy::tintColorForView(*this))
        return ruled;
    auto superview = m_superview.lock();
    return superview ? superview->tintColor() : UIColor::systemBlueColor();
}

std::shared_ptr<UIAppearanceProxy> UIView::appearanceWhenContainedInInstancesOfClasses(std::vector<std::string> classNames)
{
    return make<UIAppearanceProxy>(std::move(classNames));
}

void UIView::setTintColor(std::shared_ptr<UIColor> color)
{
    m_tintColor = std::move(color);
    notifyTintChanged();
}

void UIView::tintColorDidChange()
{
}

void UIView::notifyTintChanged()
{
    tintColorDidChange();
    for (auto& subview : m_subviews) {
        if (!subview->m_tintColor)
            subview->notifyTintChanged();
    }
}

void UIView::setOverrideUserInterfaceStyle(UIUserInterfaceStyle style)
{
    auto previous = traitCollection();
    m_overrideStyle = style;
    traitEnvironmentDidChange(previous);
}

std::shared_ptr<UITraitCollection> UIView::traitCollection() const
{
    CGFloat scale = UIScreen::mainScreen()->scale();
    for (const UIView* view = this; view; view = view->m_superview.lock().get()) {
        if (view->m_overrideStyle != UIUserInterfaceStyle::unspecified)
            return make<UITraitCollection>(view->m_overrideStyle, scale);
        if (auto controller = view->m_viewController.lock()) {
            if (controller->overrideUserInterfaceStyle() != UIUserInterfaceStyle::unspecified)
                return make<UITraitCollection>(controller->overrideUserInterfaceStyle(), scale);
        }
    }
    return UIScreen::mainScreen()->traitCollection();
}

void UIView::traitCollectionDidChange(const std::shared_ptr<UITraitCollection>&)
{
}

void UIView::traitEnvironmentDidChange(const std::shared_ptr<UITraitCollection>& previous)
{
    if (traitCollection()->isEqual(*previous))
        return;
    updateResolvedColors();
    m_layer->setNeedsDisplay();
    traitCollectionDidChange(previous);
    for (auto& subview : m_subviews)
        subview->traitEnvironmentDidChange(previous);
}

// MARK: Interaction

std::shared_ptr<UIView> UIView::viewWithTag(long tag)
{
    if (m_tag == tag)
        return sharedAs<UIView>();
    for (auto& subview : m_subviews) {
        if (auto found = subview->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    if (!recognizer || std::find(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), recognizer) != m_gestureRecognizers.end())
        return;
    if (auto previous = recognizer->view())
        previous->removeGestureRecognizer(recognizer);
    recognizer->setView(sharedAs<UIView>());
    m_gestureRecognizers.push_back(recognizer);
}

void UIView::removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    auto found = std::find(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), recognizer);
    if (found == m_gestureRecognizers.end())
        return;
    recognizer->setView(nullptr);
    m_gestureRecognizers.erase(found);
}

std::shared_ptr<UIView> UIView::hitTest(CGPoint point, UIEvent* event)
{
    if (isHidden() || !m_userInteractionEnabled || alpha() < kMinimumHitTestAlpha)
        return nullptr;
    if (!pointInside(point, event))
        return nullptr;
    auto subviews = m_subviews;
    for (auto subview = subviews.rbegin(); subview != subviews.rend(); ++subview) {
        CGPoint local = (*subview)->convertPointFromView(point, this);
        if (auto hit = (*subview)->hitTest(local, event))
            return hit;
    }
    return sharedAs<UIView>();
}

bool UIView::pointInside(CGPoint point, UIEvent*)
{
    return CGRectContainsPoint(bounds(), point);
}

// Views convert through their layers, whose tree mirrors the views'.
CGPoint UIView::convertPointToView(CGPoint point, const UIView* view) const
{
    return m_layer->convertPointToLayer(point, view ? view->m_layer.get() : nullptr);
}

CGPoint UIView::convertPointFromView(CGPoint point, const UIView* view) const
{
    return m_layer->convertPointFromLayer(point, view ? view->m_layer.get() : nullptr);
}

CGRect UIView::convertRectToView(CGRect rect, const UIView* view) const
{
    return m_layer->convertRectToLayer(rect, view ? view->m_layer.get() : nullptr);
}

CGRect UIView::convertRectFromView(CGRect rect, const UIView* view) const
{
    return m_layer->convertRectFromLayer(rect, view ? view->m_layer.get() : nullptr);
}

// MARK: Hierarchy

std::shared_ptr<UIWindow> UIView::window() const
{
    auto superview = m_superview.lock();
    return superview ? superview->window() : nullptr;
}

void UIView::addSubview(const std::shared_ptr<UIView>& view)
{
    insertSubview(view, m_subviews.size());
}

void UIView::insertSubviewAtIndex(const std::shared_ptr<UIView>& view, size_t index)
{
    insertSubview(view, index);
}

void UIView::insertSubviewAboveSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling)
{
    auto found = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    // A reference view that is no subview (the receiver itself, say) puts the view in front.
    size_t index = found == m_subviews.end() ? m_subviews.size() : static_cast<size_t>(found - m_subviews.begin()) + 1;
    if (found != m_subviews.end() && view->superview().get() == this) {
        auto current = std::find(m_subviews.begin(), m_subviews.end(), view);
        if (current < found)
            --index;
    }
    insertSubview(view, index);
}

void UIView::insertSubviewBelowSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling)
{
    auto found = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    size_t index = found == m_subviews.end() ? 0 : static_cast<size_t>(found - m_subviews.begin());
    if (found != m_subviews.end() && view->superview().get() == this) {
        auto current = std::find(m_subviews.begin(), m_subviews.end(), view);
        if (current < found)
            --index;
    }
    insertSubview(view, index);
}

void UIView::insertSubview(const std::shared_ptr<UIView>& view, size_t index)
{
    if (!view || view.get() == this || isDescendantOfView(view.get()))
        return;
    auto self = sharedAs<UIView>();
    auto previousTraits = view->traitCollection();
    auto previousWindow = view->window();
    bool sameSuperview = view->superview() == self;
    if (!sameSuperview)
        view->willMoveToSuperview(self);
    if (sameSuperview) {
        m_subviews.erase(std::find(m_subviews.begin(), m_subviews.end(), view));
        view->m_layer->removeFromSuperlayer();
    } else {
        view->removeFromSuperview();
    }
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + static_cast<long>(index), view);
    // The layer goes just below the next subview's layer, so sublayers that
    // are no view's keep their place.
    if (index + 1 < m_subviews.size())
        m_layer->insertSublayerBelow(view->m_layer, m_subviews[index + 1]->m_layer.get());
    else
        m_layer->addSublayer(view->m_layer);
    view->m_superview = self;
    view->attachLayerDelegate();
    if (sameSuperview)
        return;
    view->setNeedsLayout();
    setNeedsLayout();
    didAddSubview(view);
    view->didMoveToSuperview();
    if (view->window() != previousWindow)
        view->notifyMovedToWindow();
    view->traitEnvironmentDidChange(previousTraits);
    view->notifyTintChanged();
}

void UIView::removeFromSuperview()
{
    auto superview = m_superview.lock();
    if (!superview)
        return;
    auto previousTraits = traitCollection();
    bool wasInWindow = window() != nullptr;
    willMoveToSuperview(nullptr);
    superview->willRemoveSubview(sharedAs<UIView>());
    deactivateConstraintsLeavingSubtree();
    detachFromSuperview();
    superview->setNeedsLayout();
    didMoveToSuperview();
    if (wasInWindow)
        notifyMovedToWindow();
    traitEnvironmentDidChange(previousTraits);
    notifyTintChanged();
}

void UIView::detachFromSuperview()
{
    auto superview = m_superview.lock();
    auto self = sharedAs<UIView>();
    auto& siblings = superview->m_subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    m_layer->removeFromSuperlayer();
    m_superview.reset();
}

// Constraints between the leaving subtree and the rest of the old hierarchy
// cannot hold any more, so they are deactivated, as the platform does.
void UIView::deactivateConstraintsLeavingSubtree()
{
    auto itemInSubtree = [this](const std::shared_ptr<NSObject>& item) {
        if (!item)
            return false;
        if (auto view = std::dynamic_pointer_cast<UIView>(item))
            return view->isDescendantOfView(this);
        if (auto guide = std::dynamic_pointer_cast<UILayoutGuide>(item)) {
            auto owner = guide->owningView();
            return owner && owner->isDescendantOfView(this);
        }
        return false;
    };
    for (auto ancestor = m_superview.lock(); ancestor; ancestor = ancestor->m_superview.lock()) {
        NSLayoutConstraints leaving;
        for (const auto& constraint : ancestor->m_constraints) {
            if (itemInSubtree(constraint->firstItem()) || itemInSubtree(constraint->secondItem()))
                leaving.push_back(constraint);
        }
        NSLayoutConstraint::deactivateConstraints(leaving);
    }
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& view)
{
    if (view && view->superview().get() == this)
        insertSubview(view, m_subviews.size());
}

void UIView::sendSubviewToBack(const std::shared_ptr<UIView>& view)
{
    if (view && view->superview().get() == this)
        insertSubview(view, 0);
}

bool UIView::isDescendantOfView(const UIView* view) const
{
    for (const UIView* current = this; current; current = current->m_superview.lock().get()) {
        if (current == view)
            return true;
    }
    return false;
}

void UIView::notifyMovedToWindow()
{
    didMoveToWindow();
    for (auto& subview : m_subviews)
        subview->notifyMovedToWindow();
}

std::shared_ptr<UIResponder> UIView::nextResponder() const
{
    if (auto controller = m_viewController.lock())
        return controller;
    return m_superview.lock();
}

// MARK: Layout

UIView* UIView::rootView()
{
    UIView* view = this;
    while (auto superview = view->m_superview.lock())
        view = superview.get();
    return view;
}

void UIView::setNeedsLayout()
{
    m_needsLayout = true;
}

void UIView::layoutIfNeeded()
{
    UIView* root = rootView();
    bool engineChanged = LayoutEngine::shared().isDirty();
    LayoutEngine::shared().solveIfNeeded();
    root->layoutSubtreeIfNeeded(engineChanged);
}

void UIView::layoutSubtreeIfNeeded(bool force)
{
    attachLayerDelegate();
    if (force || m_needsLayout) {
        m_needsLayout = false;
        auto controller = m_viewController.lock();
        if (controller)
            controller->viewWillLayoutSubviews();
        layoutSubviews();
        if (controller)
            controller->viewDidLayoutSubviews();
    }
    auto subviews = m_subviews;
    for (auto& subview : subviews)
        subview->layoutSubtreeIfNeeded(force);
}

void UIView::layoutSubviews()
{
    auto& engine = LayoutEngine::shared();
    if (m_safeAreaLayoutGuide)
        engine.itemChanged(*m_safeAreaLayoutGuide);
    engine.solveIfNeeded();
    for (auto& subview : m_subviews) {
        if (!subview->m_translatesAutoresizingMask && engine.knows(*subview))
            subview->applyLayoutEngineFrame();
    }
}

void UIView::applyLayoutEngineFrame()
{
    CGRect solved = LayoutEngine::shared().solvedFrame(*this);
    CGSize oldSize = bounds().size;
    CGRect newBounds = bounds();
    newBounds.size = solved.size;
    if (newBounds != bounds())
        m_layer->setBounds(newBounds);
    CGPoint anchor = m_layer->anchorPoint();
    CGPoint newCenter { solved.origin.x + anchor.x * solved.size.width, solved.origin.y + anchor.y * solved.size.height };
    if (newCenter != center())
        m_layer->setPosition(newCenter);
    if (oldSize != solved.size) {
        setNeedsLayout();
        if (m_layer->needsDisplayOnBoundsChange())
            m_layer->setNeedsDisplay();
    }
}

void UIView::invalidateIntrinsicContentSize()
{
    if (LayoutEngine::shared().knows(*this))
        LayoutEngine::shared().itemChanged(*this);
}

CGSize UIView::sizeThatFits(CGSize) const
{
    CGSize intrinsic = intrinsicContentSize();
    return { intrinsic.width < 0 ? bounds().size.width : intrinsic.width, intrinsic.height < 0 ? bounds().size.height : intrinsic.height };
}

void UIView::sizeToFit()
{
    CGRect newFrame = frame();
    newFrame.size = sizeThatFits(newFrame.size);
    setFrame(newFrame);
}

void UIView::setTranslatesAutoresizingMaskIntoConstraints(bool translates)
{
    m_translatesAutoresizingMask = translates;
    if (LayoutEngine::shared().knows(*this))
        LayoutEngine::shared().itemChanged(*this);
}

UILayoutPriority UIView::contentHuggingPriorityForAxis(UILayoutConstraintAxis axis) const
{
    return m_hugging[axisIndex(axis)];
}

void UIView::setContentHuggingPriorityForAxis(UILayoutPriority priority, UILayoutConstraintAxis axis)
{
    m_hugging[axisIndex(axis)] = priority;
    invalidateIntrinsicContentSize();
}

UILayoutPriority UIView::contentCompressionResistancePriorityForAxis(UILayoutConstraintAxis axis) const
{
    return m_compressionResistance[axisIndex(axis)];
}

void UIView::setContentCompressionResistancePriorityForAxis(UILayoutPriority priority, UILayoutConstraintAxis axis)
{
    m_compressionResistance[axisIndex(axis)] = priority;
    invalidateIntrinsicContentSize();
}

void UIView::addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint)
{
    if (!constraint || constraint->isActive())
        return;
    if (!LayoutEngine::shared().install(*constraint))
        return;
    constraint->setInstalledView(sharedAs<UIView>());
    m_constraints.push_back(constraint);
    setNeedsLayout();
}

void UIView::removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint)
{
    auto found = std::find(m_constraints.begin(), m_constraints.end(), constraint);
    if (found == m_constraints.end())
        return;
    LayoutEngine::shared().uninstall(*constraint);
    constraint->setInstalledView(nullptr);
    m_constraints.erase(found);
    setNeedsLayout();
}

void UIView::addConstraints(const NSLayoutConstraints& constraints)
{
    for (const auto& constraint : constraints)
        addConstraint(constraint);
}

void UIView::addLayoutGuide(const std::shared_ptr<UILayoutGuide>& guide)
{
    guide->setOwningView(sharedAs<UIView>());
    m_layoutGuides.push_back(guide);
}

void UIView::removeLayoutGuide(const std::shared_ptr<UILayoutGuide>& guide)
{
    auto found = std::find(m_layoutGuides.begin(), m_layoutGuides.end(), guide);
    if (found == m_layoutGuides.end())
        return;
    LayoutEngine::shared().forget(*guide);
    guide->setOwningView(nullptr);
    m_layoutGuides.erase(found);
}

std::shared_ptr<UILayoutGuide> UIView::safeAreaLayoutGuide()
{
    if (!m_safeAreaLayoutGuide) {
        m_safeAreaLayoutGuide = make<UILayoutGuide>(UILayoutGuide::Kind::SafeArea);
        m_safeAreaLayoutGuide->setIdentifier("UIViewSafeAreaLayoutGuide");
        addLayoutGuide(m_safeAreaLayoutGuide);
    }
    return m_safeAreaLayoutGuide;
}

// The part of the superview's safe area that this view overlaps, plus what
// the view controller adds (a navigation bar, say).
UIEdgeInsets UIView::safeAreaInsets() const
{
    UIEdgeInsets insets;
    if (auto superview = m_superview.lock()) {
        CGRect safe = convertRectFromView(UIEdgeInsetsInsetRect(superview->bounds(), superview->safeAreaInsets()), superview.get());
        CGRect b = bounds();
        insets.top = std::max(0.0, CGRectGetMinY(safe) - CGRectGetMinY(b));
        insets.left = std::max(0.0, CGRectGetMinX(safe) - CGRectGetMinX(b));
        insets.bottom = std::max(0.0, CGRectGetMaxY(b) - CGRectGetMaxY(safe));
        insets.right = std::max(0.0, CGRectGetMaxX(b) - CGRectGetMaxX(safe));
    }
    if (auto controller = m_viewController.lock()) {
        UIEdgeInsets extra = controller->additionalSafeAreaInsets();
        insets.top += extra.top;
        insets.left += extra.left;
        insets.bottom += extra.bottom;
        insets.right += extra.right;
    }
    return insets;
}

// MARK: Drawing

void UIView::setNeedsDisplay()
{
    attachLayerDelegate();
    m_layer->setNeedsDisplay();
}

// Only views that draw their own content have the layer call them back, so
// plain views keep no drawing of their own.
void UIView::attachLayerDelegate()
{
    if (!drawsOwnContent() || m_layer->delegate() || weak_from_this().expired())
        return;
    m_layer->setDelegate(std::weak_ptr<UIView>(sharedAs<UIView>()));
    m_layer->setNeedsDisplay();
}

void UIView::drawLayerInContext(CALayer&, CGContext& context)
{
    traitCollection()->performAsCurrentTraitCollection([&] { drawRect(context, bounds()); });
}

bool UIView::drawViewHierarchyInRect(CGContext& context, CGRect rect, bool afterScreenUpdates)
{
    if (afterScreenUpdates)
        layoutIfNeeded();
    CGRect b = bounds();
    if (CGRectIsEmpty(b) || CGRectIsEmpty(rect))
        return false;
    context.saveGState();
    context.translateCTM(rect.origin.x, rect.origin.y);
    context.scaleCTM(rect.size.width / b.size.width, rect.size.height / b.size.height);
    context.translateCTM(-b.origin.x, -b.origin.y);
    m_layer->renderInContext(context);
    context.restoreGState();
    return true;
}

// MARK: Animations

void UIView::animateWithDuration(double duration, const std::function<void()>& animations, std::function<void(bool)> completion)
{
    animateWithDuration(duration, 0, UIViewAnimationOptionCurveEaseInOut, animations, std::move(completion));
}

void UIView::animateWithDuration(double duration, double delay, UIViewAnimationOptions options, const std::function<void()>& animations,
    std::function<void(bool)> completion)
{
    CAAnimationContext::begin(duration, delay, timingFunctionForOptions(options));
    if (animations)
        animations();
    CAAnimationContext::end(std::move(completion));
}

void UIView::performWithoutAnimation(const std::function<void()>& actions)
{
    CAAnimationContext::performWithoutAnimation(actions);
}
