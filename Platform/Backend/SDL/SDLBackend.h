#pragma once

#include "Backend/Backend.h"
#include "Backend/SDL/SDLEventTranslator.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

// The application's real window, through SDL. SDL on X11 knows no HiDPI ratio,
// so the window is made scale × points pixels and mouse positions are divided back.
// One at a time: it starts SDL and shuts it down again.
class SDLBackend : public Backend {
public:
    static constexpr CGSize minimumSize { 480, 600 };

    // None, with the reason in *error, when no window can be shown: SDL's invisible
    // fallback drivers are refused unless SDL_VIDEODRIVER asks for them.
    static std::shared_ptr<SDLBackend> create(const std::string& title, CGSize initialSizeInPoints, std::string* error);
    ~SDLBackend() override;
    SDLBackend(const SDLBackend&) = delete;
    SDLBackend& operator=(const SDLBackend&) = delete;

    CGSize screenSize() const override;
    CGFloat scale() const override { return m_scale; }
    UIEdgeInsets safeAreaInsets() const override { return UIEdgeInsetsZero; }
    DeviceIdiom idiom() const override { return DeviceIdiom::Pad; }

    std::vector<BackendEvent> waitForEvents(double timeoutSeconds) override;
    void wakeUp() override;
    void present(const Frame& frame) override;
    void setClipboardText(const std::string& text) override;
    std::optional<std::string> clipboardText() const override;

private:
    using Deadline = std::chrono::steady_clock::time_point;

    explicit SDLBackend(CGFloat scale);
    bool open(const std::string& title, CGSize initialSizeInPoints, std::string* error);

    // Each returns whether a wake-up was among the events it handled.
    bool handle(const SDL_Event& event, std::vector<BackendEvent>& events);
    bool handlePendingEvents(std::vector<BackendEvent>& events);
    bool waitForEvent(SDL_Event& event, std::optional<Deadline> deadline);

    bool prepareTexture(int width, int height);
    void redraw();
    double timestampOf(const SDL_Event& event);

    const CGFloat m_scale;
    SDLEventTranslator m_translator;
    Uint32 m_wakeUpEventType = 0;
    std::atomic<bool> m_wakeUpPending = false;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    // On the monotonic clock, of the last event read.
    double m_lastTimestamp = 0;
};
