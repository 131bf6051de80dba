#pragma once

#include "Backend/BackendEvent.h"
#include "Backend/DeviceIdiom.h"
#include "Backend/Frame.h"
#include "CoreGraphics/CGGeometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The screen the application runs on: a real window or a headless one for tests.
class Backend {
public:
    virtual ~Backend() = default;

    // The drawable area in points.
    virtual CGSize screenSize() const = 0;
    virtual CGFloat scale() const = 0;
    virtual UIEdgeInsets safeAreaInsets() const = 0;
    virtual DeviceIdiom idiom() const = 0;

    // Returns the pending events at once; when there are none, blocks until one
    // arrives, wakeUp() is called or the timeout passes (0 polls, infinity waits).
    virtual std::vector<BackendEvent> waitForEvents(double timeoutSeconds) = 0;
    // Callable from any thread: makes a blocked waitForEvents return.
    virtual void wakeUp() = 0;
    // Shows a frame of screenSize() × scale() pixels.
    virtual void present(const Frame& frame) = 0;

    // The desktop's clipboard as UTF-8 text; main thread only. None when it
    // holds no text.
    virtual void setClipboardText(const std::string& text) = 0;
    virtual std::optional<std::string> clipboardText() const = 0;

    // The backend the application will use; none installed means it opens a real window.
    static void install(std::shared_ptr<Backend> backend);
    static std::shared_ptr<Backend> installed();
};
