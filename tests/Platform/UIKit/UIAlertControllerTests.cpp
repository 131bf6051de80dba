#include "CoreGraphics/CGContext.h"
#include "Foundation/RunLoop.h"
#include "UIKit/Graphics/UIFont.h"
#include "UIKit/Graphics/UIImage.h"
#include "UIKit/UIAlertActionButton.h"
#include "UIKit/UIAlertController.h"
#include "UIKit/UIAppearanceProxy.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIGraphicsImageRenderer.h"
#include "UIKit/UILabel.h"
#include "UIKit/UISceneSession.h"
#include "UIKit/UIWindow.h"
#include "UIKit/UIWindowScene.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class ContactAlert : public UIAlertController {
public:
    ContactAlert()
        : UIAlertController("Contact", "", UIAlertControllerStyle::Alert)
    {
    }
};

struct AlertFixture : testing::Test {
    std::shared_ptr<UIWindowScene> scene = make<UIWindowScene>(make<UISceneSession>(UIWindowSceneSessionRoleApplication, "test"));
    std::shared_ptr<UIWindow> window = make<UIWindow>(scene);
    std::shared_ptr<UIViewController> root = make<UIViewController>();

    void SetUp() override
    {
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock();
        window->setFrame(CGRectMake(0, 0, 400, 600));
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        root->view()->setBackgroundColor(UIColor::systemBackgroundColor());
    }
    void TearDown() override
    {
        UIView::appearanceWhenContainedInInstancesOfClasses({ "UIAlertController" })->setTintColor(nullptr);
        RunLoop::main().reset();
    }

    static std::shared_ptr<UIAlertAction> action(const std::string& title, UIAlertActionStyle style, int* runs = nullptr)
    {
        return UIAlertAction::actionWithTitle(title, style, [runs](const auto&) {
            if (runs)
                ++*runs;
        });
    }

    std::shared_ptr<UIAlertController> presentAlert(std::optional<std::string> message,
        const std::vector<std::shared_ptr<UIAlertAction>>& actions)
    {
        auto alert = UIAlertController::alertControllerWithTitle("Contact Developer", std::move(message), UIAlertControllerStyle::Alert);
        for (const auto& each : actions)
            alert->addAction(each);
        root->presentViewController(alert, true, nullptr);
        RunLoop::main().advance(1);
        window->layoutIfNeeded();
        return alert;
    }

    void tap(const std::shared_ptr<UIView>& view)
    {
        CGRect b = view->bounds();
        CGPoint point = view->convertPointToView({ CGRectGetMidX(b), CGRectGetMidY(b) }, window.get());
        window->touchBegan(point, RunLoop::main().now());
        window->touchEnded(point, RunLoop::main().now());
    }

    CGRect frameInWindow(const std::shared_ptr<UIView>& view) const
    {
        return view->convertRectToView(view->bounds(), window.get());
    }

    static std::vector<std::string> titlesOf(const std::shared_ptr<UIAlertController>& alert)
    {
        std::vector<std::string> titles;
        for (const auto& button : alert->actionButtons())
            titles.push_back(button->action()->title());
        return titles;
    }
};

TEST_F(AlertFixture, AppearsCentredOnTheDimmedWindowOnceItsAnimationEnds)
{
    auto alert = UIAlertController::alertControllerWithTitle("Title", "Message", UIAlertControllerStyle::Alert);
    alert->addAction(action("OK", UIAlertActionStyle::Default));
    bool presented = false;
    root->presentViewController(alert, true, [&] { presented = true; });
    EXPECT_FALSE(presented);
    RunLoop::main().advance(1);
    window->layoutIfNeeded();
    EXPECT_TRUE(presented);
    EXPECT_EQ(root->presentedViewController(), alert);
    ASSERT_TRUE(alert->view()->isDescendantOfView(window.get()));

    CGRect box = frameInWindow(alert->view());
    EXPECT_DOUBLE_EQ(box.size.width, 270);
    EXPECT_DOUBLE_EQ(CGRectGetMidX(box), 200);
    EXPECT_DOUBLE_EQ(CGRectGetMidY(box), 300);
    EXPECT_DOUBLE_EQ(box.size.height, alert->preferredContentSize().height);
    EXPECT_DOUBLE_EQ(alert->view()->layer()->cornerRadius(), 14);
    EXPECT_EQ(alert->titleLabel()->font()->pointSize(), 17);
    EXPECT_EQ(alert->messageLabel()->font()->pointSize(), 13);

    // The dimming takes touches outside the box: nothing beneath hears them.
    auto beneath = window->hitTest({ 10, 10 }, nullptr);
    ASSERT_TRUE(beneath);
    EXPECT_FALSE(beneath->isDescendantOfView(root->view().get()));
}

// Side by side, the cancel action leads; stacked, it closes the list and is bold.
TEST_F(AlertFixture, RowsAreOrderedAndPlacedByTheirCount)
{
    struct Case {
        std::vector<std::pair<std::string, UIAlertActionStyle>> actions;
        std::vector<std::string> shown;
        bool sideBySide;
    };
    const std::vector<Case> cases {
        { { { "OK", UIAlertActionStyle::Default }, { "Cancel", UIAlertActionStyle::Cancel } }, { "Cancel", "OK" }, true },
        { { { "Delete", UIAlertActionStyle::Destructive }, { "Keep", UIAlertActionStyle::Default } }, { "Delete", "Keep" }, true },
        { { { "Send an e-mail to the developer", UIAlertActionStyle::Default }, { "Cancel", UIAlertActionStyle::Cancel } },
            { "Send an e-mail to the developer", "Cancel" }, false },
        { { { "Mail", UIAlertActionStyle::Default }, { "Cancel", UIAlertActionStyle::Cancel }, { "Website", UIAlertActionStyle::Default } },
            { "Mail", "Website", "Cancel" }, false },
    };
    for (const auto& test : cases) {
        std::vector<std::shared_ptr<UIAlertAction>> actions;
        for (const auto& [title, style] : test.actions)
            actions.push_back(action(title, style));
        auto alert = presentAlert("Message", actions);
        SCOPED_TRACE(test.shown.front());
        EXPECT_EQ(titlesOf(alert), test.shown);
        EXPECT_EQ(alert->arrangesActionsSideBySide(), test.sideBySide);

        const auto& buttons = alert->actionButtons();
        CGFloat boxHeight = alert->view()->bounds().size.height;
        EXPECT_DOUBLE_EQ(CGRectGetMaxY(buttons.back()->frame()), boxHeight);
        for (size_t index = 0; index < buttons.size(); ++index) {
            CGRect frame = buttons[index]->frame();
            EXPECT_DOUBLE_EQ(frame.size.height, 44);
            if (test.sideBySide) {
                EXPECT_DOUBLE_EQ(frame.size.width, 135);
                EXPECT_DOUBLE_EQ(frame.origin.x, 135.0 * index);
                EXPECT_DOUBLE_EQ(frame.origin.y, buttons[0]->frame().origin.y);
            } else {
                EXPECT_DOUBLE_EQ(frame.size.width, 270);
                EXPECT_DOUBLE_EQ(frame.origin.y, boxHeight - 44.0 * static_cast<double>(buttons.size() - index));
            }
            bool cancel = buttons[index]->action()->style() == UIAlertActionStyle::Cancel;
            EXPECT_EQ(buttons[index]->titleLabel()->font()->isEqual(*UIFont::boldSystemFontOfSize(17)), cancel);
        }
        alert->dismissViewControllerAnimated(false, nullptr);
    }
}

TEST_F(AlertFixture, TappingARowDismissesThenRunsItsHandlerOnce)
{
    int mailRuns = 0;
    int cancelRuns = 0;
    std::shared_ptr<UIAlertAction> received;
    auto mail = UIAlertAction::actionWithTitle("Mail", UIAlertActionStyle::Default, [&](const auto& action) {
        ++mailRuns;
        received = action;
        EXPECT_EQ(root->presentedViewController(), nullptr) << "the handler runs after the alert has gone";
    });
    auto alert = presentAlert("", { mail, action("Website", UIAlertActionStyle::Default), action("Cancel", UIAlertActionStyle::Cancel, &cancelRuns) });

    auto mailButton = alert->actionButtons()[0];
    tap(mailButton);
    EXPECT_EQ(mailRuns, 0);
    // Taps while the alert fades out change nothing.
    tap(mailButton);
    tap(alert->actionButtons()[2]);
    RunLoop::main().advance(1);
    EXPECT_EQ(mailRuns, 1);
    EXPECT_EQ(cancelRuns, 0);
    EXPECT_EQ(received, mail);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_FALSE(alert->view()->isDescendantOfView(window.get()));
}

TEST_F(AlertFixture, ADisabledActionCannotBeTapped)
{
    int runs = 0;
    auto send = action("Send", UIAlertActionStyle::Default, &runs);
    send->setEnabled(false);
    auto alert = presentAlert("Message", { send, action("Cancel", UIAlertActionStyle::Cancel) });
    tap(alert->actionButtons()[1]);
    RunLoop::main().advance(1);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(root->presentedViewController(), alert);
}

TEST_F(AlertFixture, AnEmptyOrMissingMessageTakesNoSpace)
{
    auto heightWith = [](std::optional<std::string> title, std::optional<std::string> message) {
        auto alert = UIAlertController::alertControllerWithTitle(std::move(title), std::move(message), UIAlertControllerStyle::Alert);
        alert->addAction(UIAlertAction::actionWithTitle("OK", UIAlertActionStyle::Default, nullptr));
        alert->view()->layoutIfNeeded();
        return alert->preferredContentSize().height;
    };
    CGFloat missing = heightWith("Title", std::nullopt);
    EXPECT_DOUBLE_EQ(heightWith("Title", ""), missing);
    EXPECT_GT(heightWith("Title", "A message"), missing + 13);
    // With neither a title nor a message, the alert is its rows alone.
    EXPECT_DOUBLE_EQ(heightWith(std::nullopt, ""), 44);

    auto alert = presentAlert("", { action("OK", UIAlertActionStyle::Default) });
    EXPECT_TRUE(alert->messageLabel()->isHidden());
    CGRect title = alert->titleLabel()->frame();
    EXPECT_DOUBLE_EQ(alert->actionButtons()[0]->frame().origin.y, CGRectGetMaxY(title) + 20);
}

TEST_F(AlertFixture, OnlyOneCancelActionIsKept)
{
    auto alert = UIAlertController::alertControllerWithTitle("Title", std::nullopt, UIAlertControllerStyle::Alert);
    alert->addAction(action("Cancel", UIAlertActionStyle::Cancel));
    testing::internal::CaptureStderr();
    alert->addAction(action("Close", UIAlertActionStyle::Cancel));
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("Close"), std::string::npos);
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0]->title(), "Cancel");
    EXPECT_EQ(alert->preferredStyle(), UIAlertControllerStyle::Alert);
}

TEST_F(AlertFixture, TheAppearanceRuleTintsViewsInAlertsOnly)
{
    auto orange = UIColor::systemOrangeColor();
    auto green = UIColor::systemGreenColor();
    window->setTintColor(orange);
    auto outside = UIButton::buttonWithType(UIButtonType::System);
    root->view()->addSubview(outside);

    auto rule = UIView::appearanceWhenContainedInInstancesOfClasses({ "UIAlertController" });
    rule->setTintColor(green);
    // Setting the rule again replaces it.
    UIView::appearanceWhenContainedInInstancesOfClasses({ "UIAlertController" })->setTintColor(UIColor::systemBlueColor());
    EXPECT_TRUE(rule->tintColor()->isEqual(*UIColor::systemBlueColor()));

    auto alert = presentAlert("", { action("Mail", UIAlertActionStyle::Default), action("Delete", UIAlertActionStyle::Destructive),
                                      action("Cancel", UIAlertActionStyle::Cancel) });
    const auto& buttons = alert->actionButtons();
    EXPECT_TRUE(buttons[0]->titleLabel()->textColor()->isEqual(*UIColor::systemBlueColor()));
    EXPECT_TRUE(buttons[2]->titleLabel()->textColor()->isEqual(*UIColor::systemBlueColor()));
    EXPECT_TRUE(buttons[1]->titleLabel()->textColor()->isEqual(*UIColor::systemRedColor()));
    EXPECT_TRUE(outside->tintColor()->isEqual(*orange));
    EXPECT_TRUE(root->view()->tintColor()->isEqual(*orange));

    // A view's own tint wins over the rule.
    buttons[0]->setTintColor(green);
    EXPECT_TRUE(buttons[0]->titleLabel()->textColor()->isEqual(*green));

    // Once the alert has gone, its views inherit as before.
    alert->dismissViewControllerAnimated(false, nullptr);
    root->view()->addSubview(buttons[2]);
    EXPECT_TRUE(buttons[2]->tintColor()->isEqual(*orange));
}

TEST_F(AlertFixture, ARuleForAlertsCoversSubclassesAndNamesMatchExactlyOtherwise)
{
    window->setTintColor(UIColor::systemOrangeColor());
    UIView::appearanceWhenContainedInInstancesOfClasses({ "UIAlertController" })->setTintColor(UIColor::systemBlueColor());
    auto alert = make<ContactAlert>();
    alert->addAction(action("Mail", UIAlertActionStyle::Default));
    root->presentViewController(alert, false, nullptr);
    window->layoutIfNeeded();
    EXPECT_TRUE(alert->actionButtons()[0]->titleColor()->isEqual(*UIColor::systemBlueColor()));

    EXPECT_TRUE(UIAppearanceProxy::isKindOfClassNamed(*alert, "ContactAlert"));
    EXPECT_TRUE(UIAppearanceProxy::isKindOfClassNamed(*alert, "UIViewController"));
    EXPECT_FALSE(UIAppearanceProxy::isKindOfClassNamed(*root, "UIAlertController"));
    EXPECT_FALSE(UIAppearanceProxy::isKindOfClassNamed(*alert, "UINavigationController"));
}

CGImage::Pixel pixelAt(const std::shared_ptr<CGImage>& image, CGPoint point, CGFloat scale)
{
    return image->pixelAt(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale));
}

int luminance(CGImage::Pixel pixel)
{
    return (pixel.r * 3 + pixel.g * 6 + pixel.b) / 10;
}

// Rendered to PNG files in the temporary folder, for a person to look at.
TEST_F(AlertFixture, RendersInTheLightAndDarkAppearances)
{
    auto stripe = make<UIView>(CGRectMake(0, 250, 400, 40));
    stripe->setBackgroundColor(UIColor::systemOrangeColor());
    root->view()->addSubview(stripe);
    auto alert = presentAlert("", { action("E-mail", UIAlertActionStyle::Default), action("Website", UIAlertActionStyle::Destructive),
                                      action("Cancel", UIAlertActionStyle::Cancel) });
    CGRect box = frameInWindow(alert->view());
    CGFloat scale = 2;
    for (auto style : { UIUserInterfaceStyle::light, UIUserInterfaceStyle::dark }) {
        bool dark = style == UIUserInterfaceStyle::dark;
        window->setOverrideUserInterfaceStyle(style);
        window->layoutIfNeeded();
        auto image = make<UIGraphicsImageRenderer>(window->bounds().size, scale)->imageWithActions([&](CGContext& context) {
            window->drawViewHierarchyInRect(context, window->bounds(), true);
        });
        auto bitmap = image->CGImage();
        auto path = std::filesystem::temp_directory_path() / (dark ? "smudgewell-alert-dark.png" : "smudgewell-alert-light.png");
        EXPECT_TRUE(bitmap->writePNG(path.string()));

        // The box's material follows the appearance, and the window around it is dimmed.
        int material = luminance(pixelAt(bitmap, { box.origin.x + 4, box.origin.y + 4 }, scale));
        int dimmed = luminance(pixelAt(bitmap, { 10, 10 }, scale));
        EXPECT_EQ(material > 160, !dark) << material;
        EXPECT_LT(dimmed, dark ? 20 : 230);
        EXPECT_GT(material, dimmed);
    }
}

} // namespace
