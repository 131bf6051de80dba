/*
 * Runs a view controller's life. The root view is built on first access through loadView and
 * viewDidLoad, and children are linked into a parent-child tree. Modal presentation hangs a
 * container view from the window and links presenter and presented both ways. Presentation and
 * dismissal finish in container callbacks that hold both controllers weakly and skip the rest if
 * either is gone.
 */
#include "UIKit/UIViewController.h"

#include "Foundation/NSCoder.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UISheetContainerView.h"
#include "UIKit/UIView.h"
#include "UIKit/UIWindow.h"

#include <algorithm>
#include <iostream>

UIViewController::UIViewController() = default;

UIViewController::UIViewController(const std::string&, std::shared_ptr<NSBundle>)
{
}

UIViewController::UIViewController(NSCoder* coder)
{
    // A missing coder, or a decoded object that is not a UIView, leaves no archived view, so
    // loadView builds a plain one.
    if (coder)
        m_archivedView = std::dynamic_pointer_cast<UIView>(coder->decodeObjectForKey("view"));
}

UIViewController::~UIViewController()
{
    if (m_view)
        m_view->setViewController(nullptr);
}

std::shared_ptr<UIView> UIViewController::view()
{
    loadViewIfNeeded();
    return m_view;
}

void UIViewController::loadViewIfNeeded()
{
    if (m_view)
        return;
    loadView();
    // A loadView override that sets no view still leaves the controller with a screen-sized plain
    // view.
    if (!m_view)
        setView(make<UIView>(UIScreen::mainScreen()->bounds()));
    // Runs after m_view is set, so calling view() inside viewDidLoad returns at once instead of
    // loading again.
    viewDidLoad();
}

// A root view described by the interface file is built from it; otherwise
// the controller gets a plain view the size of the screen.
void UIViewController::loadView()
{
    // Moving out of m_archivedView uses the archived view only once; a later loadView builds a
    // plain view.
    auto view = m_archivedView ? std::move(m_archivedView) : make<UIView>();
    view->setFrame(UIScreen::mainScreen()->bounds());
    setView(view);
}

void UIViewController::setView(std::shared_ptr<UIView> view)
{
    // The old view's back-link is cleared first so it stops naming this controller. A null view
    // leaves the controller unloaded, and the next view() call loads again.
    if (m_view)
        m_view->setViewController(nullptr);
    m_view = std::move(view);
    if (m_view)
        m_view->setViewController(sharedAs<UIViewController>());
}

void UIViewController::setTitle(std::string title)
{
    m_title = std::move(title);
    navigationItem()->setTitle(m_title);
}

std::shared_ptr<UINavigationItem> UIViewController::navigationItem()
{
    // Created on first use with the title at that moment; later titles reach it through setTitle.
    if (!m_navigationItem)
        m_navigationItem = make<UINavigationItem>(m_title);
    return m_navigationItem;
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const
{
    // Starts at the parent, not this controller, and returns the nearest navigation controller
    // above it, or null.
    for (auto parent = m_parent.lock(); parent; parent = parent->m_parent.lock()) {
        if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(parent))
            return navigation;
    }
    return nullptr;
}

// MARK: Containment

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child)
{
    // Adding an existing child does nothing. A controller with another parent is taken from it
    // first, which sends it didMoveToParentViewController(nullptr).
    if (!child || child->parentViewController().get() == this)
        return;
    child->removeFromParentViewController();
    child->willMoveToParentViewController(sharedAs<UIViewController>());
    m_children.push_back(child);
    child->m_parent = sharedAs<UIViewController>();
}

void UIViewController::removeFromParentViewController()
{
    auto parent = m_parent.lock();
    if (!parent)
        return;
    auto self = sharedAs<UIViewController>();
    auto& siblings = parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    m_parent.reset();
    didMoveToParentViewController(nullptr);
}

// MARK: Presentation

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
    std::function<void()> completion)
{
    if (!controller)
        return;
    // One presented controller at a time: a second request is logged and dropped, and its
    // completion never runs.
    if (m_presented) {
        std::cerr << "Attempt to present " << controller->description() << " on " << description()
                  << " which is already presenting " << m_presented->description() << "\n";
        return;
    }
    // view() loads the presenter's view if needed; the container is added to that view's window.
    auto window = view()->window();
    if (!window) {
        std::cerr << "Attempt to present " << controller->description() << " on " << description()
                  << " whose view is not in the window hierarchy\n";
        return;
    }
    auto self = sharedAs<UIViewController>();
    m_presented = controller;
    controller->m_presenting = self;
    controller->m_beingPresented = true;
    // The presented controller chooses its container; setting the content loads the presented view
    // if needed.
    auto container = controller->makePresentationContainer();
    controller->m_presentationContainer = container;
    window->addSubview(container);
    container->setFrame(window->bounds());
    container->setContentView(controller->view());
    controller->viewWillAppear(animated);
    // The animation holds its completion; weak captures keep it from holding
    // the controllers in a cycle when the animation never ends.
    std::weak_ptr<UIViewController> weakSelf = self;
    std::weak_ptr<UIViewController> weakController = controller;
    container->present(animated, [weakSelf, weakController, completion = std::move(completion)]() mutable {
        auto presenter = weakSelf.lock();
        auto presented = weakController.lock();
        // If either controller was released before the animation ends, viewDidAppear and the
        // completion are skipped.
        if (presenter && presented)
            presenter->finishPresentation(presented, std::move(completion));
    });
}

std::shared_ptr<UIPresentationContainerView> UIViewController::makePresentationContainer()
{
    return make<UISheetContainerView>(m_modalPresentationStyle);
}

void UIViewController::finishPresentation(const std::shared_ptr<UIViewController>& controller, std::function<void()> completion)
{
    controller->m_beingPresented = false;
    controller->viewDidAppear(true);
    if (completion)
        completion();
}

// Sent to a presented controller that presents nothing itself, the request
// goes to its presenter, as on the platform.
void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    if (m_presented) {
        dismissPresented(animated, std::move(completion));
        return;
    }
    // Otherwise the presenter dismisses this controller, else the parent is asked, else the
    // completion runs at once.
    if (auto presenting = m_presenting.lock())
        presenting->dismissPresented(animated, std::move(completion));
    else if (auto parent = parentViewController())
        // A child (a page of a presented navigation stack) asks its container.
        parent->dismissViewControllerAnimated(animated, std::move(completion));
    else if (completion)
        completion();
}

void UIViewController::dismissPresented(bool animated, std::function<void()> completion)
{
    // The local copy keeps the presented controller alive while m_presented may be reset below.
    auto presented = m_presented;
    if (!presented) {
        if (completion)
            completion();
        return;
    }
    // A chain A presents B presents C unwinds from the top: C's dismissal starts, unanimated and
    // without completion, before B's.
    if (presented->m_presented)
        presented->dismissPresented(false, nullptr);
    auto container = presented->m_presentationContainer;
    std::weak_ptr<UIViewController> weakSelf = sharedAs<UIViewController>();
    std::weak_ptr<UIViewController> weakPresented = presented;
    presented->viewWillDisappear(animated);
    // The callback removes the container and breaks both links before viewDidDisappear and the
    // completion.
    container->dismiss(animated, [weakSelf, weakPresented, completion = std::move(completion)]() {
        auto presenter = weakSelf.lock();
        auto presented = weakPresented.lock();
        if (!presenter || !presented)
            return;
        if (presented->m_presentationContainer)
            presented->m_presentationContainer->removeFromSuperview();
        presented->m_presentationContainer.reset();
        presented->m_presenting.reset();
        // Clears the presenter's link only while it still names this controller.
        if (presenter->m_presented == presented)
            presenter->m_presented.reset();
        presented->viewDidDisappear(true);
        if (completion)
            completion();
    });
}

// MARK: Appearance and safe area

void UIViewController::setOverrideUserInterfaceStyle(UIUserInterfaceStyle style)
{
    // Traits are captured before the change so the view can compare old and new; an unloaded view
    // is neither loaded nor notified.
    auto previous = m_view ? m_view->traitCollection() : make<UITraitCollection>();
    m_overrideStyle = style;
    if (m_view)
        m_view->traitEnvironmentDidChange(previous);
}

std::shared_ptr<UITraitCollection> UIViewController::traitCollection()
{
    return view()->traitCollection();
}

UIEdgeInsets UIViewController::additionalSafeAreaInsets() const
{
    // Own insets plus a container's: 10 top of its own and 44 from a navigation bar give 54.
    return {
        m_additionalSafeAreaInsets.top + m_containerSafeAreaInsets.top,
        m_additionalSafeAreaInsets.left + m_containerSafeAreaInsets.left,
        m_additionalSafeAreaInsets.bottom + m_containerSafeAreaInsets.bottom,
        m_additionalSafeAreaInsets.right + m_containerSafeAreaInsets.right,
    };
}

void UIViewController::setAdditionalSafeAreaInsets(UIEdgeInsets insets)
{
    m_additionalSafeAreaInsets = insets;
    if (m_view)
        m_view->setNeedsLayout();
}

void UIViewController::setContainerSafeAreaInsets(UIEdgeInsets insets)
{
    // An unchanged value returns early, so repeated container updates do not keep requesting
    // layout.
    if (insets == m_containerSafeAreaInsets)
        return;
    m_containerSafeAreaInsets = insets;
    if (m_view)
        m_view->setNeedsLayout();
}

std::shared_ptr<UIResponder> UIViewController::nextResponder() const
{
    // Tries the view's superview, then the parent controller, then the presenter, ending in null.
    if (m_view) {
        if (auto superview = m_view->superview())
            return superview;
    }
    if (auto parent = m_parent.lock())
        return parent;
    return m_presenting.lock();
}
