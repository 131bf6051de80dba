#include "Backend/SDL/SDLBackend.h"

#include "Backend/SDL/DesktopScale.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

bool sameName(const char* a, const char* b)
{
    return a && b && strcasecmp(a, b) == 0;
}

// SDL falls back to drivers that show nothing (offscreen, dummy) when no display
// server answers; only an explicit SDL_VIDEODRIVER may choose one of those.
bool showsWindows(const char* driver)
{
    return sameName(driver, "x11") || sameName(driver, "wayland") || sameName(driver, std::getenv("SDL_VIDEODRIVER"));
}

CGFloat atLeast(CGFloat minimum, CGFloat points)
{
    return std::isfinite(points) ? std::max(points, minimum) : minimum;
}

int toWindowUnits(CGFloat points, CGFloat scale)
{
    return static_cast<int>(std::lround(points * scale));
}

// None means forever; a timeout that is no number or negative means now.
std::optional<std::chrono::steady_clock::time_point> deadlineAfter(double timeoutSeconds)
{
    constexpr double longerThanAnyWait = 1e9; // also keeps the conversion below from overflowing
    if (timeoutSeconds >= longerThanAnyWait)
        return std::nullopt;
    double seconds = std::isnan(timeoutSeconds) ? 0 : std::max(timeoutSeconds, 0.0);
    return std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

void report(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
}

double monotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}

std::shared_ptr<SDLBackend> SDLBackend::create(const std::string& title, CGSize initialSizeInPoints, std::string* error)
{
    // A photo editor should not keep the screen saver away, nor turn off the desktop's compositor.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Frames arrive finished and are shown one to one: shared-memory images show them without
    // loading an OpenGL driver (slow to start, missing on virtual and remote displays).
    // The environment (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION) still wins.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        report(error, std::string("cannot open a window: SDL could not start video (") + SDL_GetError()
            + "); check that DISPLAY or WAYLAND_DISPLAY names a running display server");
        SDL_Quit();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!showsWindows(driver)) {
        report(error, std::string("cannot open a window: no display server answered (SDL fell back to its '")
            + (driver ? driver : "unknown") + "' video driver, which shows nothing); set DISPLAY or WAYLAND_DISPLAY");
        SDL_Quit();
        return nullptr;
    }
    std::shared_ptr<SDLBackend> backend(new SDLBackend(DesktopScale::detect(sameName(driver, "x11"))));
    if (!backend->open(title, initialSizeInPoints, error))
        return nullptr;
    return backend;
}

SDLBackend::SDLBackend(CGFloat scale)
    : m_scale(scale)
    , m_translator(scale)
{
}

SDLBackend::~SDLBackend()
{
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_Quit();
}

bool SDLBackend::open(const std::string& title, CGSize initialSizeInPoints, std::string* error)
{
    m_wakeUpEventType = SDL_RegisterEvents(1);
    if (m_wakeUpEventType == static_cast<Uint32>(-1)) {
        report(error, std::string("cannot open a window: SDL has no event type left for wake-ups (") + SDL_GetError() + ")");
        return false;
    }
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        toWindowUnits(atLeast(minimumSize.width, initialSizeInPoints.width), m_scale),
        toWindowUnits(atLeast(minimumSize.height, initialSizeInPoints.height), m_scale), SDL_WINDOW_RESIZABLE);
    if (!m_window) {
        report(error, std::string("cannot open a window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, toWindowUnits(minimumSize.width, m_scale), toWindowUnits(minimumSize.height, m_scale));
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_renderer) {
        report(error, std::string("cannot draw into the window: ") + SDL_GetError());
        return false;
    }
    return true;
}

CGSize SDLBackend::screenSize() const
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    return { width / m_scale, height / m_scale };
}

std::vector<BackendEvent> SDLBackend::waitForEvents(double timeoutSeconds)
{
    auto deadline = deadlineAfter(timeoutSeconds);
    std::vector<BackendEvent> events;
    bool woken = handlePendingEvents(events);
    SDL_Event event;
    while (events.empty() && !woken && waitForEvent(event, deadline)) {
        woken = handle(event, events);
        woken = handlePendingEvents(events) || woken;
    }
    return events;
}

void SDLBackend::wakeUp()
{
    // One queued wake-up is enough however many threads ask.
    if (m_wakeUpPending.exchange(true))
        return;
    SDL_Event event {};
    event.type = m_wakeUpEventType;
    SDL_PushEvent(&event);
}

bool SDLBackend::handle(const SDL_Event& event, std::vector<BackendEvent>& events)
{
    if (event.type == m_wakeUpEventType) {
        m_wakeUpPending = false;
        return true;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
        redraw();
    if (auto translated = m_translator.translate(event, timestampOf(event)))
        events.push_back(*translated);
    return false;
}

bool SDLBackend::handlePendingEvents(std::vector<BackendEvent>& events)
{
    bool woken = false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        woken = handle(event, events) || woken;
    return woken;
}

bool SDLBackend::waitForEvent(SDL_Event& event, std::optional<Deadline> deadline)
{
    if (!deadline)
        return SDL_WaitEvent(&event) == 1;
    auto remaining = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    if (remaining.count() <= 0)
        return false;
    return SDL_WaitEventTimeout(&event, static_cast<int>(std::min<long long>(remaining.count(), INT_MAX))) == 1;
}

void SDLBackend::present(const Frame& frame)
{
    if (!frame.isValid()) {
        std::fprintf(stderr, "Smudgewell: not showing a frame of %d x %d pixels with no usable pixels\n", frame.width, frame.height);
        return;
    }
    if (!prepareTexture(frame.width, frame.height))
        return;
    if (SDL_UpdateTexture(m_texture, nullptr, frame.bytes, frame.stride * 4) != 0) {
        std::fprintf(stderr, "Smudgewell: cannot show a frame: %s\n", SDL_GetError());
        return;
    }
    redraw();
}

void SDLBackend::setClipboardText(const std::string& text)
{
    if (SDL_SetClipboardText(text.c_str()) != 0)
        std::fprintf(stderr, "Smudgewell: cannot copy to the clipboard: %s\n", SDL_GetError());
}

std::optional<std::string> SDLBackend::clipboardText() const
{
    if (!SDL_HasClipboardText())
        return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text)
        return std::nullopt;
    std::string copy(text);
    SDL_free(text);
    return copy;
}

bool SDLBackend::prepareTexture(int width, int height)
{
    if (m_texture && width == m_textureWidth && height == m_textureHeight)
        return true;
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    // ARGB8888 is BGRA in memory on a little-endian machine, as Cairo lays out its pixels.
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!m_texture) {
        std::fprintf(stderr, "Smudgewell: cannot show a frame of %d x %d pixels: %s\n", width, height, SDL_GetError());
        return false;
    }
    // Premultiplied pixels copied as they are show as if drawn over black; the frame is opaque anyway.
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    m_textureWidth = width;
    m_textureHeight = height;
    return true;
}

void SDLBackend::redraw()
{
    if (!m_texture)
        return;
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    // One frame pixel per window pixel: a frame drawn for another size is cut or bordered, never blurred.
    SDL_Rect destination { 0, 0, m_textureWidth, m_textureHeight };
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &destination);
    SDL_RenderPresent(m_renderer);
}

double SDLBackend::timestampOf(const SDL_Event& event)
{
    // SDL stamps events in milliseconds since it started; carry that age over to the monotonic clock.
    Uint32 ageInMilliseconds = SDL_GetTicks() - event.common.timestamp;
    // Ages are whole milliseconds read at different moments, so two events
    // of one millisecond could come out of order; time never runs backwards.
    m_lastTimestamp = std::max(m_lastTimestamp, monotonicSeconds() - ageInMilliseconds / 1000.0);
    return m_lastTimestamp;
}
