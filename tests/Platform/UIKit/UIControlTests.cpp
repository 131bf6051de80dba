#include "Foundation/ObjCRuntime.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIControl.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITouch.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// Records every control event that reaches it, by selector.
class EventRecorder : public NSObject {
public:
    std::vector<std::string> received;
};

const RuntimeRegistration registration([] {
    for (const char* selector : { "down", "dragInside", "dragOutside", "enter", "exit", "upInside", "upOutside", "cancel" }) {
        std::string name = selector;
        ObjCRuntime::registerMethod<EventRecorder>(name, [name](EventRecorder& recorder, const id&) { recorder.received.push_back(name); });
    }
});

struct ControlFixture : testing::Test {
    std::shared_ptr<UIWindow> window = make<UIWindow>(CGRectMake(0, 0, 600, 600));
    std::shared_ptr<UIControl> control = make<UIControl>(CGRectMake(100, 100, 100, 100));
    std::shared_ptr<EventRecorder> recorder = make<EventRecorder>();

    void SetUp() override
    {
        window->setHidden(false);
        window->addSubview(control);
        const std::pair<const char*, UIControlEvents> wiring[] = {
            { "down", UIControlEventTouchDown },
            { "dragInside", UIControlEventTouchDragInside },
            { "dragOutside", UIControlEventTouchDragOutside },
            { "enter", UIControlEventTouchDragEnter },
            { "exit", UIControlEventTouchDragExit },
            { "upInside", UIControlEventTouchUpInside },
            { "upOutside", UIControlEventTouchUpOutside },
            { "cancel", UIControlEventTouchCancel },
        };
        for (const auto& [selector, event] : wiring)
            control->addTargetActionForControlEvents(recorder, selector, event);
    }
};

TEST(UIControlEvents, ValuesAreThePlatforms)
{
    EXPECT_EQ(UIControlEventTouchDown, 1u);
    EXPECT_EQ(UIControlEventTouchDragOutside, 8u);
    EXPECT_EQ(UIControlEventTouchDragEnter, 16u);
    EXPECT_EQ(UIControlEventTouchDragExit, 32u);
    EXPECT_EQ(UIControlEventTouchUpInside, 64u);
    EXPECT_EQ(UIControlEventTouchUpOutside, 128u);
    EXPECT_EQ(UIControlEventTouchCancel, 256u);
}

TEST_F(ControlFixture, TouchSequencesProduceThePlatformsEvents)
{
    struct Case {
        std::vector<CGPoint> moves;
        bool cancel;
        std::vector<std::string> expected;
    };
    // The finger may stray 70 points outside and still count as inside.
    const Case cases[] = {
        { {}, false, { "down", "upInside" } },
        { { { 160, 160 } }, false, { "down", "dragInside", "upInside" } },
        { { { 260, 150 } }, false, { "down", "dragInside", "upInside" } },
        { { { 400, 150 }, { 420, 150 } }, false, { "down", "exit", "dragOutside", "upOutside" } },
        { { { 400, 150 }, { 150, 150 } }, false, { "down", "exit", "enter", "upInside" } },
        { { { 160, 160 } }, true, { "down", "dragInside", "cancel" } },
    };
    for (const auto& testCase : cases) {
        recorder->received.clear();
        window->touchBegan({ 150, 150 }, 0);
        for (const auto& point : testCase.moves)
            window->touchMoved(point, 0);
        if (testCase.cancel)
            window->touchCancelled(0);
        else
            window->touchEnded(testCase.moves.empty() ? CGPoint { 150, 150 } : testCase.moves.back(), 0);
        EXPECT_EQ(recorder->received, testCase.expected);
        EXPECT_FALSE(control->isHighlighted());
    }
}

TEST_F(ControlFixture, HighlightFollowsTheFinger)
{
    window->touchBegan({ 150, 150 }, 0);
    EXPECT_TRUE(control->isHighlighted());
    window->touchMoved({ 400, 150 }, 0);
    EXPECT_FALSE(control->isHighlighted());
    window->touchMoved({ 150, 150 }, 0);
    EXPECT_TRUE(control->isHighlighted());
    window->touchEnded({ 150, 150 }, 0);
    EXPECT_FALSE(control->isHighlighted());
}

TEST_F(ControlFixture, ActionsRunInRegistrationOrderAndTargetsAreHeldWeakly)
{
    auto second = make<EventRecorder>();
    control->addTargetActionForControlEvents(second, "upInside", UIControlEventTouchUpInside);
    second.reset();
    window->touchBegan({ 150, 150 }, 0);
    window->touchEnded({ 150, 150 }, 0);
    EXPECT_EQ(recorder->received, (std::vector<std::string> { "down", "upInside" }));
}

TEST_F(ControlFixture, DisabledControlSendsNothing)
{
    control->setEnabled(false);
    window->touchBegan({ 150, 150 }, 0);
    window->touchEnded({ 150, 150 }, 0);
    EXPECT_TRUE(recorder->received.empty());
}

// A button's title sits where the content alignment puts it across the bounds.
TEST(UIControlContentAlignment, PlacesAButtonsTitle)
{
    auto button = make<UIButton>(CGRectMake(0, 0, 200, 40));
    button->setTitleForState("Title", UIControlStateNormal);
    auto titleAt = [&](UIControlContentHorizontalAlignment alignment) {
        button->setContentHorizontalAlignment(alignment);
        button->layoutIfNeeded();
        return button->titleLabel()->frame();
    };
    CGRect left = titleAt(UIControlContentHorizontalAlignment::Left);
    EXPECT_EQ(left.origin.x, 0);
    EXPECT_GT(left.size.width, 10);
    EXPECT_EQ(CGRectGetMaxX(titleAt(UIControlContentHorizontalAlignment::Right)), 200);
    EXPECT_EQ(CGRectGetMidX(titleAt(UIControlContentHorizontalAlignment::Center)), 100);
    EXPECT_EQ(titleAt(UIControlContentHorizontalAlignment::Leading).origin.x, 0);
}

} // namespace
