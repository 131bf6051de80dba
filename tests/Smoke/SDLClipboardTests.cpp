#include "Backend/SDL/SDLBackend.h"

#include "Smoke/ScopedEnvironment.h"
#include "Smoke/XvfbDisplay.h"

#include <gtest/gtest.h>

// The SDL backend's clipboard on a private X server: what the application
// copies goes through the X selection and reads back as it was.
TEST(SDLClipboard, CopiedTextReadsBackThroughTheXServer)
{
    std::string error;
    auto xvfb = XvfbDisplay::start(800, 800, &error);
    ASSERT_TRUE(xvfb) << error;
    ScopedEnvironment environment { { "DISPLAY", xvfb->display() }, { "SDL_VIDEODRIVER", "x11" }, { "WAYLAND_DISPLAY", std::nullopt } };
    auto backend = SDLBackend::create("Smudgewell clipboard test", SDLBackend::minimumSize, &error);
    ASSERT_TRUE(backend) << error;

    EXPECT_EQ(backend->clipboardText(), std::nullopt) << "a fresh X server holds no text";
    backend->setClipboardText("support@example.com \xE2\x80\x94 caf\xC3\xA9");
    EXPECT_EQ(backend->clipboardText(), "support@example.com \xE2\x80\x94 caf\xC3\xA9");
    backend->setClipboardText("second");
    EXPECT_EQ(backend->clipboardText(), "second");
}
