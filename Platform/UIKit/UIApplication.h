#pragma once

#include "Backend/BackendEvent.h"
#include "QuartzCore/CADamageTracker.h"
#include "UIKit/UIResponder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Backend;
class CALayer;
class CGContext;
class NSDictionary;
class NSURL;
class UIApplicationDelegate;
class UIApplicationShortcutItem;
class UIScene;
class UISceneConfiguration;
class UIWindow;
class UIWindowScene;
class URLOpener;

// The running application: its delegate, its scenes and their windows, and
// the loop that turns the backend's events into touches and draws a frame
// whenever something on screen changed.
class UIApplication : public UIResponder {
public:
    static std::shared_ptr<UIApplication> sharedApplication();
    // Ends the shared application, so the headless harness can start another.
    static void resetSharedApplication();

    std::shared_ptr<UIApplicationDelegate> delegate() const { return m_delegate; }
    std::vector<std::shared_ptr<UIWindow>> windows() const;
    std::shared_ptr<UIWindow> keyWindow() const;
    const std::vector<std::shared_ptr<UIWindowScene>>& connectedScenes() const { return m_scenes; }

    // Creates the delegate by class name, finishes launching and connects the
    // first scene; false (with a message on stderr) when that cannot be done.
    bool launch(std::shared_ptr<Backend> backend, const std::string& delegateClassName,
        std::shared_ptr<UIApplicationShortcutItem> shortcutItem = nullptr);
    // Runs until the window is closed; returns the exit status.
    int run();
    void stop() { m_running = false; }

    // Whether something on this desktop opens the address's scheme; false for none.
    bool canOpenURL(const std::shared_ptr<NSURL>& url) const;
    // Hands the address to the desktop off the main thread; the completion,
    // if any, runs on the main queue with whether a handler was started.
    // The options of the phone platform (universal links only) have no
    // meaning on a desktop and are not read.
    void openURL(const std::shared_ptr<NSURL>& url, const std::shared_ptr<NSDictionary>& options,
        std::function<void(bool)> completion);
    // Replaces the desktop's opener, so tests start no real browser.
    void setURLOpener(std::shared_ptr<URLOpener> opener) { m_urlOpener = std::move(opener); }

    void handleEvents(const std::vector<BackendEvent>& events);
    // Lays out the windows and presents a frame if anything visible changed
    // since the last one (or an animation is running); true when it did.
    // Only what changed is redrawn over the last frame; a change that shows
    // nothing (a hidden layer added) presents nothing.
    bool renderIfNeeded();
    // Draws every visible window, back to front, into a context of the screen's size.
    void drawWindows(CGContext& context) const;

private:
    std::shared_ptr<UISceneConfiguration> configurationForNewSession(const std::shared_ptr<class UISceneSession>& session,
        const std::shared_ptr<class UISceneConnectionOptions>& options);
    bool connectScene(std::shared_ptr<UIApplicationShortcutItem> shortcutItem);
    void resizeWindows(CGSize size);
    void disconnectScenes();
    bool hasRunningAnimations() const;
    std::shared_ptr<UIWindow> touchWindow() const;
    CGContext* frameContext();
    std::vector<CALayer*> visibleWindowLayers() const;

    std::shared_ptr<Backend> m_backend;
    std::shared_ptr<URLOpener> m_urlOpener;
    std::shared_ptr<CGContext> m_frameContext;
    CADamageTracker m_damageTracker;
    id m_delegateObject;
    std::shared_ptr<UIApplicationDelegate> m_delegate;
    std::vector<std::shared_ptr<UIWindowScene>> m_scenes;
    std::uint64_t m_presentedGeneration = 0;
    bool m_hasPresented = false;
    bool m_running = false;
};

// The process entry's hand-over: creates the application and its delegate
// by class name, opens the window and runs until it is closed.
int UIApplicationMain(int argc, char* argv[], const std::string& principalClassName, const std::string& delegateClassName);
