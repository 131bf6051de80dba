/*
 * Runs the application. sharedApplication creates the single instance. launch attaches the backend
 * and builds the delegate and the first scene from the bundle's scene manifest. run then loops
 * over due tasks, drawing and backend events until a quit event arrives. Each frame lays the
 * windows out, skips drawing when no layer changed and nothing animates, and redraws only the
 * damaged part of a bitmap kept between frames before handing it to the backend. Touches go to the
 * topmost visible window, and URLs are opened off the main thread with the result reported back on
 * it.
 */
#include "UIKit/UIApplication.h"

#include "Backend/Backend.h"
#include "Backend/SDL/SDLBackend.h"
#include "CoreGraphics/CGContext.h"
#include "CoreGraphics/FontCheck.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/NSArray.h"
#include "Foundation/NSBundle.h"
#include "Foundation/NSDictionary.h"
#include "Foundation/NSString.h"
#include "Foundation/NSURL.h"
#include "Foundation/ObjCRuntime.h"
#include "Foundation/RunLoop.h"
#include "QuartzCore/CALayer.h"
#include "QuartzCore/CARenderer.h"
#include "UIKit/DesktopURLOpener.h"
#include "UIKit/UIApplicationDelegate.h"
#include "UIKit/UIApplicationShortcutItem.h"
#include "UIKit/UISceneConnectionOptions.h"
#include "UIKit/UISceneSession.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIStoryboard.h"
#include "UIKit/UIViewController.h"
#include "UIKit/UIWindow.h"
#include "UIKit/UIWindowScene.h"
#include "UIKit/UIWindowSceneDelegate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <limits>

namespace {

// While an animation runs, frames follow each other this often, in seconds.
constexpr double kAnimationFrameInterval = 1.0 / 60;
// The size a desktop window opens at, in points.
constexpr CGSize kInitialWindowSize { 1180, 820 };

const std::string kSceneManifestKey = "UIApplicationSceneManifest";
const std::string kSceneConfigurationsKey = "UISceneConfigurations";
const std::string kConfigurationNameKey = "UISceneConfigurationName";
const std::string kDelegateClassNameKey = "UISceneDelegateClassName";
const std::string kStoryboardNameKey = "UISceneStoryboardFile";

std::shared_ptr<UIApplication>& sharedInstance()
{
    static std::shared_ptr<UIApplication> application;
    return application;
}

// Yields an empty string when the key is missing or holds something other than a string.
std::string stringValue(const std::shared_ptr<NSDictionary>& dictionary, const std::string& key)
{
    auto string = std::dynamic_pointer_cast<NSString>(dictionary->objectForKey(key));
    return string ? string->value() : std::string();
}

// The scene manifest's entry of the given name and role, if any.
std::shared_ptr<NSDictionary> manifestEntry(const std::string& name, const std::string& role)
{
    // The path runs from the Info dictionary to the manifest, its configurations and the array
    // stored under the session's role; an empty name takes the first dictionary in that array.
    auto manifest = std::dynamic_pointer_cast<NSDictionary>(NSBundle::mainBundle()->objectForInfoDictionaryKey(kSceneManifestKey));
    if (!manifest)
        return nullptr;
    auto configurations = std::dynamic_pointer_cast<NSDictionary>(manifest->objectForKey(kSceneConfigurationsKey));
    auto entries = configurations ? std::dynamic_pointer_cast<NSArray>(configurations->objectForKey(role)) : nullptr;
    if (!entries)
        return nullptr;
    for (const auto& object : entries->objects()) {
        auto entry = std::dynamic_pointer_cast<NSDictionary>(object);
        if (entry && (name.empty() || stringValue(entry, kConfigurationNameKey) == name))
            return entry;
    }
    return nullptr;
}

std::string lowercaseScheme(const NSURL& url)
{
    std::string scheme = url.scheme();
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

} // namespace

std::shared_ptr<UIApplication> UIApplication::sharedApplication()
{
    auto& application = sharedInstance();
    if (!application) {
        application = make<UIApplication>();
        // The shared instance opens addresses with the desktop opener unless another one is set
        // later.
        application->setURLOpener(std::make_shared<DesktopURLOpener>());
    }
    return application;
}

void UIApplication::resetSharedApplication()
{
    auto& application = sharedInstance();
    // Scenes are disconnected first, so their delegates get the leave calls before the instance is
    // dropped.
    if (application)
        application->disconnectScenes();
    application.reset();
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const
{
    std::vector<std::shared_ptr<UIWindow>> windows;
    // Windows come scene by scene in connection order, and each scene's windows in that scene's
    // own order.
    for (const auto& scene : m_scenes)
        windows.insert(windows.end(), scene->windows().begin(), scene->windows().end());
    return windows;
}

std::shared_ptr<UIWindow> UIApplication::keyWindow() const
{
    for (const auto& window : windows()) {
        if (window->isKeyWindow())
            return window;
    }
    return nullptr;
}

// MARK: Launch

bool UIApplication::launch(std::shared_ptr<Backend> backend, const std::string& delegateClassName,
    std::shared_ptr<UIApplicationShortcutItem> shortcutItem)
{
    m_backend = std::move(backend);
    UIScreen::mainScreen()->attachBackend(m_backend);
    auto weakBackend = std::weak_ptr<Backend>(m_backend);
    // The handler holds the backend weakly and does nothing once the backend is gone.
    RunLoop::main().setWakeUpHandler([weakBackend] {
        if (auto backend = weakBackend.lock())
            backend->wakeUp();
    });
    m_delegateObject = ObjCRuntime::instantiate(delegateClassName);
    m_delegate = std::dynamic_pointer_cast<UIApplicationDelegate>(m_delegateObject);
    // Without a delegate, launch stops before any scene exists.
    if (!m_delegate) {
        std::cerr << "Unable to instantiate the application delegate of class \"" << delegateClassName << "\"\n";
        return false;
    }
    m_delegate->applicationDidFinishLaunchingWithOptions(sharedAs<UIApplication>(), nullptr);
    return connectScene(std::move(shortcutItem));
}

std::shared_ptr<UISceneConfiguration> UIApplication::configurationForNewSession(const std::shared_ptr<UISceneSession>& session,
    const std::shared_ptr<UISceneConnectionOptions>& options)
{
    // The delegate class and interface file requested by the delegate win, and the manifest entry
    // fills only fields still empty. Example: with no requested configuration the name is empty,
    // so the first entry for the role is used and its name is kept.
    auto requested = m_delegate->applicationConfigurationForConnectingSceneSessionOptions(sharedAs<UIApplication>(), session, options);
    std::string name = requested ? requested->name() : std::string();
    auto entry = manifestEntry(name, session->role());
    auto configuration = make<UISceneConfiguration>(entry ? stringValue(entry, kConfigurationNameKey) : name, session->role());
    if (requested) {
        configuration->setDelegateClassName(requested->delegateClassName());
        configuration->setStoryboardName(requested->storyboardName());
    }
    if (entry) {
        if (configuration->delegateClassName().empty())
            configuration->setDelegateClassName(stringValue(entry, kDelegateClassNameKey));
        if (configuration->storyboardName().empty())
            configuration->setStoryboardName(stringValue(entry, kStoryboardNameKey));
    }
    return configuration;
}

// Builds the scene as the manifest describes it: its delegate, its window
// with the interface file's initial controller, then the life-cycle calls.
bool UIApplication::connectScene(std::shared_ptr<UIApplicationShortcutItem> shortcutItem)
{
    // Sessions are named by count: the first is scene-1.
    auto session = make<UISceneSession>(UIWindowSceneSessionRoleApplication, "scene-" + std::to_string(m_scenes.size() + 1));
    auto options = make<UISceneConnectionOptions>(std::move(shortcutItem));
    auto configuration = configurationForNewSession(session, options);
    session->setConfiguration(configuration);

    auto scene = make<UIWindowScene>(session);
    session->setScene(scene);
    // The scene joins the list before any window exists, so windows() sees the window added later.
    m_scenes.push_back(scene);
    if (!configuration->delegateClassName().empty()) {
        auto delegate = ObjCRuntime::instantiate(configuration->delegateClassName());
        // A scene delegate that cannot be created is reported, and the scene carries on with no
        // delegate.
        if (!delegate)
            std::cerr << "Unable to instantiate the scene delegate of class \"" << configuration->delegateClassName() << "\"\n";
        scene->setDelegate(delegate);
    }
    auto windowDelegate = std::dynamic_pointer_cast<UIWindowSceneDelegate>(scene->delegate());

    std::shared_ptr<UIWindow> window;
    if (!configuration->storyboardName().empty()) {
        auto storyboard = UIStoryboard::storyboardWithName(configuration->storyboardName(), NSBundle::mainBundle());
        auto root = storyboard ? storyboard->instantiateInitialViewController() : nullptr;
        // A missing initial controller ends the connection with false; the scene already added
        // stays in the list.
        if (!root) {
            std::cerr << "The interface file \"" << configuration->storyboardName() << "\" has no initial view controller\n";
            return false;
        }
        window = make<UIWindow>(scene);
        window->setRootViewController(root);
        scene->addWindow(window);
        // The delegate is given the window before sceneWillConnectToSessionOptions, so it can use
        // the window there.
        if (windowDelegate)
            windowDelegate->setWindow(window);
    }
    if (auto delegate = scene->delegate())
        delegate->sceneWillConnectToSessionOptions(scene, session, options);
    if (window)
        window->makeKeyAndVisible();
    // The scene passes through ForegroundInactive. The delegate hears willEnterForeground before
    // the state turns ForegroundActive, and didBecomeActive after.
    scene->setActivationState(UISceneActivationState::ForegroundInactive);
    if (auto delegate = scene->delegate()) {
        delegate->sceneWillEnterForeground(scene);
        scene->setActivationState(UISceneActivationState::ForegroundActive);
        delegate->sceneDidBecomeActive(scene);
    } else {
        scene->setActivationState(UISceneActivationState::ForegroundActive);
    }
    return true;
}

void UIApplication::disconnectScenes()
{
    // Each delegate hears resign, background and disconnect in that order before its scene becomes
    // Unattached.
    for (const auto& scene : m_scenes) {
        if (auto delegate = scene->delegate()) {
            delegate->sceneWillResignActive(scene);
            delegate->sceneDidEnterBackground(scene);
            delegate->sceneDidDisconnect(scene);
        }
        scene->setActivationState(UISceneActivationState::Unattached);
    }
    m_scenes.clear();
}

// MARK: Outside addresses

bool UIApplication::canOpenURL(const std::shared_ptr<NSURL>& url) const
{
    // Returns false for a null URL or a missing opener; schemes are lowercased, so HTTP and http
    // are treated alike.
    return url && m_urlOpener && m_urlOpener->canOpenScheme(lowercaseScheme(*url));
}

void UIApplication::openURL(const std::shared_ptr<NSURL>& url, const std::shared_ptr<NSDictionary>&, std::function<void(bool)> completion)
{
    std::string address = url ? url->absoluteString() : std::string();
    std::string scheme = url ? lowercaseScheme(*url) : std::string();
    // Asking the desktop and starting a process both take time the main thread must not wait.
    DispatchQueue::global().async([opener = m_urlOpener, address, scheme, completion = std::move(completion)] {
        // launched stays false for a missing address or an unknown scheme, and the completion
        // still runs, on the main queue.
        bool launched = false;
        if (!opener || address.empty())
            std::cerr << "Cannot open an address that is not a URL\n";
        else if (!opener->canOpenScheme(scheme))
            std::cerr << "Cannot open " << address << ": nothing on this desktop opens \"" << scheme << ":\" addresses\n";
        else
            launched = opener->launch(address);
        if (completion)
            DispatchQueue::main().async([completion, launched] { completion(launched); });
    });
}

// MARK: The loop

int UIApplication::run()
{
    // m_running is cleared only by a quit event in handleEvents.
    m_running = true;
    while (m_running) {
        RunLoop::main().runDueTasks();
        renderIfNeeded();
        // The wait is unbounded while idle, one frame (about 16.7 ms) while anything animates, and
        // never past the next timer. Example: a timer due in 0.5 s while animating gives 1/60 s;
        // an overdue timer gives 0.
        double timeout = std::numeric_limits<double>::infinity();
        if (hasRunningAnimations())
            timeout = kAnimationFrameInterval;
        double deadline = RunLoop::main().nextDeadline();
        if (std::isfinite(deadline))
            timeout = std::min(timeout, std::max(0.0, deadline - RunLoop::main().now()));
        handleEvents(m_backend->waitForEvents(timeout));
    }
    // Once a quit event ends the loop, scenes are disconnected before run returns 0.
    disconnectScenes();
    return 0;
}

std::shared_ptr<UIWindow> UIApplication::touchWindow() const
{
    auto all = windows();
    // Windows are searched from the end, so the last visible window takes every touch and hover
    // event.
    for (auto window = all.rbegin(); window != all.rend(); ++window) {
        if (!(*window)->isHidden())
            return *window;
    }
    return nullptr;
}

void UIApplication::handleEvents(const std::vector<BackendEvent>& events)
{
    for (const auto& event : events) {
        // The time and the target window are read for each event, since tasks run between events
        // can hide windows.
        double now = RunLoop::main().now();
        auto window = touchWindow();
        switch (event.kind) {
        case BackendEvent::Kind::TouchBegan:
            if (window)
                window->touchBegan(event.location, now);
            break;
        case BackendEvent::Kind::TouchMoved:
            if (window)
                window->touchMoved(event.location, now);
            break;
        case BackendEvent::Kind::TouchEnded:
            if (window)
                window->touchEnded(event.location, now);
            break;
        case BackendEvent::Kind::TouchCancelled:
            if (window)
                window->touchCancelled(now);
            break;
        case BackendEvent::Kind::Resize:
            resizeWindows(event.size);
            break;
        case BackendEvent::Kind::Quit:
            m_running = false;
            break;
        case BackendEvent::Kind::Hover:
            if (window)
                window->hoverMoved(event.location);
            break;
        case BackendEvent::Kind::HoverExit:
            if (window)
                window->hoverExited();
            break;
        }
        // Tasks that a handler makes due run before the next event is delivered.
        RunLoop::main().runDueTasks();
    }
}

void UIApplication::resizeWindows(CGSize size)
{
    // Every window fills the new size from the origin.
    for (const auto& window : windows())
        window->setFrame(CGRectMake(0, 0, size.width, size.height));
}

bool UIApplication::hasRunningAnimations() const
{
    for (const auto& window : windows()) {
        if (!window->isHidden() && window->layer()->hasRunningAnimationsInTree(RunLoop::main().now()))
            return true;
    }
    return false;
}

// MARK: Drawing

bool UIApplication::renderIfNeeded()
{
    if (!m_backend)
        return false;
    // Layout runs before the change check, since layout can itself change layers.
    for (const auto& window : windows())
        window->layoutIfNeeded();
    std::uint64_t generation = CALayer::changeGeneration();
    // Nothing changed since the last presented frame and nothing moves, so the screen is already
    // right.
    if (m_hasPresented && generation == m_presentedGeneration && !hasRunningAnimations())
        return false;
    auto* context = frameContext();
    if (!context)
        return false;
    double now = RunLoop::main().now();
    cairo_surface_t* surface = cairo_get_target(context->cairo());
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    CADamageRegion damage = m_damageTracker.frameDamage(visibleWindowLayers(), width, height, context->scale(), now);
    // The generation is recorded even when nothing is drawn, so the same changes are not examined
    // twice.
    m_presentedGeneration = generation;
    // The screen shows the last frame, which is what a new one would show.
    if (damage.isEmpty() && m_hasPresented)
        return false;
    CARenderer::redraw(visibleWindowLayers(), *context, now, damage);
    cairo_surface_flush(surface);
    // The stride in bytes is divided by 4 to give the row length in 4-byte pixels.
    Frame frame { width, height, cairo_image_surface_get_stride(surface) / 4, cairo_image_surface_get_data(surface) };
    m_backend->present(frame);
    m_hasPresented = true;
    return true;
}

// The frame's bitmap is kept from frame to frame: a fresh one for every
// frame costs more in page faults than drawing into it, and what did not
// change need not be drawn again.
CGContext* UIApplication::frameContext()
{
    CGFloat scale = m_backend->scale();
    CGSize size = m_backend->screenSize();
    // Pixel sizes are the point size times the scale, rounded: 1180 points at scale 2 give 2360.
    int width = static_cast<int>(std::lround(size.width * scale));
    int height = static_cast<int>(std::lround(size.height * scale));
    if (!m_frameContext || m_frameContext->scale() != scale || cairo_image_surface_get_width(cairo_get_target(m_frameContext->cairo())) != width
        || cairo_image_surface_get_height(cairo_get_target(m_frameContext->cairo())) != height) {
        m_frameContext = CGContext::bitmap(width, height, scale, true);
        // A new bitmap holds none of the old frame, so the tracker drops what it remembered of
        // earlier frames.
        m_damageTracker.forget();
    }
    return m_frameContext.get();
}

std::vector<CALayer*> UIApplication::visibleWindowLayers() const
{
    std::vector<CALayer*> layers;
    for (const auto& window : windows()) {
        if (!window->isHidden())
            layers.push_back(window->layer().get());
    }
    return layers;
}

void UIApplication::drawWindows(CGContext& context) const
{
    // Draws every visible window whole, without damage tracking.
    for (CALayer* layer : visibleWindowLayers())
        CARenderer::render(*layer, context);
}

// MARK: Entry

int UIApplicationMain(int, char*[], const std::string&, const std::string& delegateClassName)
{
    // An installed backend is used if there is one; otherwise an SDL window opens at 1180 by 820
    // points. Failing to open the window or to launch exits with 1.
    FontCheck::verifyFonts();
    auto backend = Backend::installed();
    if (!backend) {
        std::string error;
        backend = SDLBackend::create("Smudgewell", kInitialWindowSize, &error);
        if (!backend) {
            std::cerr << "Smudgewell cannot open a window: " << error << "\n";
            return 1;
        }
    }
    auto application = UIApplication::sharedApplication();
    if (!application->launch(backend, delegateClassName))
        return 1;
    return application->run();
}
