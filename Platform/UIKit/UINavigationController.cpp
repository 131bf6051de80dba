#include "UIKit/UINavigationController.h"

#include "Foundation/NSCoder.h"
#include "Foundation/ObjCRuntime.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIView.h"

namespace {

std::shared_ptr<UINavigationBar> makeNavigationBar(const std::string& className)
{
    if (!className.empty()) {
        if (auto bar = std::dynamic_pointer_cast<UINavigationBar>(ObjCRuntime::instantiate(className)))
            return bar;
    }
    return make<UINavigationBar>();
}

} // namespace

UINavigationController::UINavigationController()
    : m_navigationBar(makeNavigationBar(""))
{
}

UINavigationController::UINavigationController(const std::shared_ptr<UIViewController>& rootViewController)
    : UINavigationController()
{
    m_pendingRoot = rootViewController;
}

UINavigationController::UINavigationController(const std::string& navigationBarClassName, const std::string&)
    : m_navigationBar(makeNavigationBar(navigationBarClassName))
{
}

UINavigationController::UINavigationController(const std::string& nibName, std::shared_ptr<NSBundle> bundle)
    : UIViewController(nibName, std::move(bundle))
    , m_navigationBar(makeNavigationBar(""))
{
}

UINavigationController::UINavigationController(NSCoder* coder)
    : UIViewController(coder)
    , m_navigationBar(makeNavigationBar(""))
{
    if (coder)
        m_pendingRoot = std::dynamic_pointer_cast<UIViewController>(coder->decodeObjectForKey("rootViewController"));
}

// The root given to an initialiser joins the stack once the controller is
// fully made, since the stack needs the controller's shared identity.
std::shared_ptr<UIViewController> UINavigationController::topViewController() const
{
    if (!m_viewControllers.empty())
        return m_viewControllers.back();
    return m_pendingRoot;
}

void UINavigationController::setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers, bool)
{
    m_pendingRoot.reset();
    for (auto& controller : m_viewControllers)
        controller->removeFromParentViewController();
    m_viewControllers.clear();
    for (auto& controller : controllers) {
        addChildViewController(controller);
        m_viewControllers.push_back(controller);
    }
    if (isViewLoaded())
        showTopController();
}

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated)
{
    auto controllers = m_viewControllers;
    if (controllers.empty() && m_pendingRoot)
        controllers.push_back(m_pendingRoot);
    controllers.push_back(controller);
    setViewControllers(controllers, animated);
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated)
{
    if (m_viewControllers.size() < 2)
        return nullptr;
    auto popped = m_viewControllers.back();
    auto controllers = m_viewControllers;
    controllers.pop_back();
    setViewControllers(controllers, animated);
    return popped;
}

void UINavigationController::loadView()
{
    setView(make<UIView>(UIScreen::mainScreen()->bounds()));
}

void UINavigationController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->addSubview(m_navigationBar);
    if (m_pendingRoot)
        setViewControllers({ m_pendingRoot }, false);
    else
        showTopController();
}

void UINavigationController::showTopController()
{
    auto top = topViewController();
    if (m_shownController == top)
        return;
    if (m_shownController && m_shownController->isViewLoaded())
        m_shownController->view()->removeFromSuperview();
    m_shownController = top;
    if (top) {
        auto topView = top->view();
        topView->setFrame(view()->bounds());
        view()->insertSubviewBelowSubview(topView, m_navigationBar);
        top->didMoveToParentViewController(sharedAs<UIViewController>());
    }
    m_navigationBar->setTopItem(top ? top->navigationItem() : nullptr);
    std::weak_ptr<UINavigationController> weakSelf = sharedAs<UINavigationController>();
    auto beneath = m_viewControllers.size() > 1 ? m_viewControllers[m_viewControllers.size() - 2]->navigationItem() : nullptr;
    m_navigationBar->setBackItem(beneath, [weakSelf] {
        if (auto navigation = weakSelf.lock())
            navigation->popViewControllerAnimated(true);
    });
    view()->setNeedsLayout();
}

void UINavigationController::viewWillLayoutSubviews()
{
    auto container = view();
    CGRect bounds = container->bounds();
    CGFloat top = container->safeAreaInsets().top;
    CGFloat barHeight = UINavigationBar::defaultHeight();
    m_navigationBar->setFrame(CGRectMake(0, top, bounds.size.width, barHeight));
    if (m_shownController) {
        m_shownController->view()->setFrame(bounds);
        m_shownController->setContainerSafeAreaInsets({ barHeight, 0, 0, 0 });
    }
}
