/*
 * Declares the view controller with its modal and status-bar style enums. Ownership runs downward:
 * a controller holds its view, its children and the controller it presents strongly. It reaches
 * its parent and presenter through weak links, so these fields form no reference cycles.
 */
#pragma once

#include "CoreGraphics/CGGeometry.h"
#include "UIKit/Graphics/UITraitCollection.h"
#include "UIKit/UIResponder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NSBundle;
class NSCoder;
class UINavigationController;
class UINavigationItem;
class UIPresentationContainerView;
class UIView;

// Automatic is the default; the value is handed to the sheet container built for a presentation.
enum class UIModalPresentationStyle {
    Automatic = -2,
    None = -1,
    FullScreen = 0,
    PageSheet = 1,
    FormSheet = 2,
    OverFullScreen = 5,
};

enum class UIStatusBarStyle { Default = 0, LightContent = 1, DarkContent = 3 };

// Manages one screen: its root view (loaded on first use), its children and
// the controllers it presents modally.
class UIViewController : public UIResponder {
public:
    UIViewController();
    UIViewController(const std::string& nibName, std::shared_ptr<NSBundle> bundle);
    // The archive initialiser: interface files create controllers by class
    // name; the archive may describe the root view.
    explicit UIViewController(NSCoder* coder);
    ~UIViewController() override;

    // Loads the view on first call; viewIfLoaded and isViewLoaded never load it.
    std::shared_ptr<UIView> view();
    std::shared_ptr<UIView> viewIfLoaded() const { return m_view; }
    bool isViewLoaded() const { return m_view != nullptr; }
    void setView(std::shared_ptr<UIView> view);
    void loadViewIfNeeded();

    // Overrides call setView; if they set none, loadViewIfNeeded supplies a plain screen-sized
    // view.
    virtual void loadView();
    // Runs once per load, after the view is set.
    virtual void viewDidLoad() { }
    // Called on the presented controller around presentation and dismissal; viewDidAppear and
    // viewDidDisappear receive true from the shown calls.
    virtual void viewWillAppear(bool animated) { }
    virtual void viewDidAppear(bool animated) { }
    virtual void viewWillDisappear(bool animated) { }
    virtual void viewDidDisappear(bool animated) { }
    virtual void viewWillLayoutSubviews() { }
    virtual void viewDidLayoutSubviews() { }

    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    std::shared_ptr<UINavigationItem> navigationItem();
    // The nearest navigation controller among the ancestors, not counting this controller.
    std::shared_ptr<UINavigationController> navigationController() const;

    // Containment
    std::shared_ptr<UIViewController> parentViewController() const { return m_parent.lock(); }
    const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const { return m_children; }
    void addChildViewController(const std::shared_ptr<UIViewController>& child);
    void removeFromParentViewController();
    // addChildViewController calls willMove with the new parent; removeFromParentViewController
    // calls didMove with null.
    virtual void willMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) { }
    virtual void didMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) { }

    // Modal presentation
    void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated, std::function<void()> completion);
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion);
    std::shared_ptr<UIViewController> presentedViewController() const { return m_presented; }
    std::shared_ptr<UIViewController> presentingViewController() const { return m_presenting.lock(); }
    UIModalPresentationStyle modalPresentationStyle() const { return m_modalPresentationStyle; }
    void setModalPresentationStyle(UIModalPresentationStyle style) { m_modalPresentationStyle = style; }
    // True from presentViewController until the container finishes presenting.
    bool isBeingPresented() const { return m_beingPresented; }

    // Appearance and safe area
    UIUserInterfaceStyle overrideUserInterfaceStyle() const { return m_overrideStyle; }
    void setOverrideUserInterfaceStyle(UIUserInterfaceStyle style);
    std::shared_ptr<UITraitCollection> traitCollection();
    // Returns the sum of own and container insets, not only the value set.
    UIEdgeInsets additionalSafeAreaInsets() const;
    void setAdditionalSafeAreaInsets(UIEdgeInsets insets);
    // Insets a container adds for its own chrome (a navigation bar).
    void setContainerSafeAreaInsets(UIEdgeInsets insets);

    virtual UIStatusBarStyle preferredStatusBarStyle() const { return UIStatusBarStyle::Default; }
    virtual std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const { return nullptr; }

    // Superview of the view, then parent, then presenter.
    std::shared_ptr<UIResponder> nextResponder() const override;

protected:
    // The view that shows this controller while it is presented: a sheet
    // in the controller's presentation style, unless the controller has its own.
    virtual std::shared_ptr<UIPresentationContainerView> makePresentationContainer();

private:
    void finishPresentation(const std::shared_ptr<UIViewController>& controller, std::function<void()> completion);
    void dismissPresented(bool animated, std::function<void()> completion);

    std::shared_ptr<UIView> m_view;
    std::string m_title;
    std::shared_ptr<UINavigationItem> m_navigationItem;
    // Weak, since the parent owns its children through m_children.
    std::weak_ptr<UIViewController> m_parent;
    std::vector<std::shared_ptr<UIViewController>> m_children;
    // Strong on the presenter's side, weak on the presented side through m_presenting.
    std::shared_ptr<UIViewController> m_presented;
    std::weak_ptr<UIViewController> m_presenting;
    // Set only between presentation and the end of dismissal.
    std::shared_ptr<UIPresentationContainerView> m_presentationContainer;
    UIModalPresentationStyle m_modalPresentationStyle = UIModalPresentationStyle::Automatic;
    UIUserInterfaceStyle m_overrideStyle = UIUserInterfaceStyle::unspecified;
    UIEdgeInsets m_additionalSafeAreaInsets;
    UIEdgeInsets m_containerSafeAreaInsets;
    bool m_beingPresented = false;
    // Decoded root view, consumed by the first loadView.
    std::shared_ptr<UIView> m_archivedView;
};
