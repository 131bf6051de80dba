#include "Foundation/RunLoop.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIWindow.h"
#include "UIKit/UIWindowScene.h"
#include "UIKit/UISceneSession.h"

#include <gtest/gtest.h>

namespace {

class CountingController : public UIViewController {
public:
    int loads = 0;
    void viewDidLoad() override { ++loads; }
};

struct WindowFixture : testing::Test {
    std::shared_ptr<UIWindowScene> scene = make<UIWindowScene>(make<UISceneSession>(UIWindowSceneSessionRoleApplication, "test"));
    std::shared_ptr<UIWindow> window = make<UIWindow>(scene);

    void SetUp() override
    {
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock();
        window->setFrame(CGRectMake(0, 0, 800, 600));
    }
    void TearDown() override { RunLoop::main().reset(); }
};

TEST(UIViewController, LoadsItsViewOnceOnFirstUse)
{
    auto controller = make<CountingController>();
    EXPECT_FALSE(controller->isViewLoaded());
    auto view = controller->view();
    EXPECT_EQ(controller->view(), view);
    EXPECT_EQ(controller->loads, 1);
    EXPECT_EQ(view->viewController(), controller);
}

TEST_F(WindowFixture, PresentationCompletesAfterItsAnimationAndDismissalRemovesTheSheet)
{
    auto root = make<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    EXPECT_TRUE(window->isKeyWindow());

    auto sheet = make<UIViewController>();
    bool presented = false;
    root->presentViewController(sheet, true, [&] { presented = true; });
    EXPECT_EQ(root->presentedViewController(), sheet);
    EXPECT_EQ(sheet->presentingViewController(), root);
    EXPECT_TRUE(sheet->view()->isDescendantOfView(window.get()));
    EXPECT_FALSE(presented);
    RunLoop::main().advance(1);
    EXPECT_TRUE(presented);

    // Asked of the presented controller, dismissal goes to its presenter.
    bool dismissed = false;
    sheet->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    RunLoop::main().advance(1);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_FALSE(sheet->view()->isDescendantOfView(window.get()));
}

TEST_F(WindowFixture, PresentingTwiceKeepsTheFirst)
{
    auto root = make<UIViewController>();
    window->setRootViewController(root);
    auto first = make<UIViewController>();
    auto second = make<UIViewController>();
    root->presentViewController(first, false, nullptr);
    testing::internal::CaptureStderr();
    root->presentViewController(second, false, nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(root->presentedViewController(), first);
}

TEST_F(WindowFixture, NavigationBarSitsBelowTheSafeAreaAndTheContentReachesUnderIt)
{
    auto content = make<UIViewController>();
    auto navigation = make<UINavigationController>(content);
    window->setRootViewController(navigation);
    window->layoutIfNeeded();
    auto bar = navigation->navigationBar();
    EXPECT_EQ(navigation->topViewController(), content);
    EXPECT_EQ(content->navigationController(), navigation);
    EXPECT_EQ(bar->frame(), CGRectMake(0, 0, 800, UINavigationBar::defaultHeight()));
    EXPECT_EQ(content->view()->frame(), CGRectMake(0, 0, 800, 600));
    EXPECT_EQ(content->view()->safeAreaInsets().top, UINavigationBar::defaultHeight());
}

TEST_F(WindowFixture, BarButtonItemsStandInOrderFromTheEdges)
{
    auto content = make<UIViewController>();
    auto navigation = make<UINavigationController>(content);
    window->setRootViewController(navigation);
    auto left = make<UIBarButtonItem>("L", UIBarButtonItemStyle::Plain, nullptr, "");
    auto outer = make<UIBarButtonItem>("A", UIBarButtonItemStyle::Plain, nullptr, "");
    auto inner = make<UIBarButtonItem>("B", UIBarButtonItemStyle::Plain, nullptr, "");
    content->navigationItem()->setLeftBarButtonItem(left);
    content->navigationItem()->setRightBarButtonItems({ outer, inner });
    window->layoutIfNeeded();
    auto bar = navigation->navigationBar();
    ASSERT_EQ(bar->rightButtons().size(), 2u);
    ASSERT_EQ(bar->leftButtons().size(), 1u);
    CGRect outerFrame = bar->rightButtons()[0]->frame();
    CGRect innerFrame = bar->rightButtons()[1]->frame();
    EXPECT_GT(outerFrame.origin.x, innerFrame.origin.x);
    EXPECT_GT(CGRectGetMaxX(outerFrame), 760);
    EXPECT_LT(bar->leftButtons()[0]->frame().origin.x, 40);
}

// A pushed page gets a back button titled after the page beneath ("Back"
// when that has no title) that pops it; the page's own left items replace it.
TEST_F(WindowFixture, APushedPageLeadsBackToTheOneBeneath)
{
    auto list = make<UIViewController>();
    list->navigationItem()->setTitle("Settings");
    auto navigation = make<UINavigationController>(list);
    window->setRootViewController(navigation);
    auto bar = navigation->navigationBar();
    window->layoutIfNeeded();
    EXPECT_FALSE(bar->backButton());

    auto page = make<UIViewController>();
    navigation->pushViewController(page, true);
    window->layoutIfNeeded();
    ASSERT_TRUE(bar->backButton());
    EXPECT_EQ(bar->backButton()->titleForState(UIControlStateNormal), "Settings");
    EXPECT_LT(bar->backButton()->frame().origin.x, 20);
    bar->backButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(navigation->topViewController(), list);
    EXPECT_FALSE(bar->backButton());

    list->navigationItem()->setTitle("");
    navigation->pushViewController(page, false);
    EXPECT_EQ(bar->backButton()->titleForState(UIControlStateNormal), "Back");
    page->navigationItem()->setLeftBarButtonItem(make<UIBarButtonItem>("L", UIBarButtonItemStyle::Plain, nullptr, ""));
    EXPECT_FALSE(bar->backButton());
    EXPECT_EQ(bar->leftButtons().size(), 1u);
}

} // namespace
