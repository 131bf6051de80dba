#include "Backend/Headless/HeadlessBackend.h"
#include "UIKit/UIPasteboard.h"
#include "UIKit/UIScreen.h"

#include <gtest/gtest.h>

namespace {

class UIPasteboardTest : public testing::Test {
protected:
    void TearDown() override { UIScreen::mainScreen()->attachBackend(nullptr); }
};

} // namespace

TEST_F(UIPasteboardTest, TheGeneralPasteboardIsTheBackendsClipboard)
{
    auto backend = std::make_shared<HeadlessBackend>(CGSizeMake(390, 844), 3, DeviceIdiom::Phone, UIEdgeInsetsZero);
    UIScreen::mainScreen()->attachBackend(backend);
    auto pasteboard = UIPasteboard::generalPasteboard();
    EXPECT_EQ(pasteboard, UIPasteboard::generalPasteboard());
    EXPECT_EQ(pasteboard->string(), std::nullopt);

    pasteboard->setString("support@example.com");
    EXPECT_EQ(backend->clipboardText(), "support@example.com");

    backend->setClipboardText("copied elsewhere: caf\xC3\xA9");
    EXPECT_EQ(pasteboard->string(), "copied elsewhere: caf\xC3\xA9");
}

TEST_F(UIPasteboardTest, WithoutABackendTheTextStaysInMemory)
{
    UIScreen::mainScreen()->attachBackend(nullptr);
    auto pasteboard = UIPasteboard::generalPasteboard();
    pasteboard->setString("");
    EXPECT_EQ(pasteboard->string(), "");
    pasteboard->setString("someone@example.com");
    EXPECT_EQ(pasteboard->string(), "someone@example.com");
}
