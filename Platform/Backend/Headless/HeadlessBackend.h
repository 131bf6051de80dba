#pragma once

#include "Backend/Backend.h"

#include <cstdint>
#include <mutex>
#include <vector>

// A screen without a window, for tests and the headless harness: events are
// injected, waiting never blocks, and presented frames are kept and counted.
class HeadlessBackend : public Backend {
public:
    HeadlessBackend(CGSize screenSize, CGFloat scale, DeviceIdiom idiom, UIEdgeInsets safeAreaInsets);

    CGSize screenSize() const override;
    CGFloat scale() const override { return m_scale; }
    UIEdgeInsets safeAreaInsets() const override { return m_safeAreaInsets; }
    DeviceIdiom idiom() const override { return m_idiom; }

    std::vector<BackendEvent> waitForEvents(double timeoutSeconds) override;
    // Nothing to do: waiting never blocks.
    void wakeUp() override { }
    void present(const Frame& frame) override;
    // Kept in memory, so tests see what the application copied.
    void setClipboardText(const std::string& text) override;
    std::optional<std::string> clipboardText() const override;

    void inject(const BackendEvent& event);
    // Changes the screen size and queues the Resize event a window would send.
    void resize(CGSize size, double timestamp = 0);

    // A copy of the last presented frame, valid until the next present; empty before the first.
    Frame lastFrame() const;
    int presentCount() const;

private:
    const CGFloat m_scale;
    const DeviceIdiom m_idiom;
    const UIEdgeInsets m_safeAreaInsets;

    mutable std::mutex m_mutex;
    CGSize m_screenSize;
    std::vector<BackendEvent> m_queue;
    std::vector<std::uint8_t> m_lastFrameBytes;
    Frame m_lastFrame;
    int m_presentCount = 0;
    std::optional<std::string> m_clipboardText;
};
