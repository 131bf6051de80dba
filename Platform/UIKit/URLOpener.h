#pragma once

#include <string>

// The application's way to the desktop for outside addresses: which schemes
// something can open, and starting that something. UIApplication uses the
// desktop's own (DesktopURLOpener); tests put a fake in its place so no real
// browser starts. Both calls may come from any thread and may take a while.
class URLOpener {
public:
    virtual ~URLOpener() = default;

    // Whether the desktop opens addresses of this scheme (lower case).
    virtual bool canOpenScheme(const std::string& scheme) = 0;
    // Starts the desktop's handler for the address without waiting for it;
    // false (with a message on stderr) when it could not be started.
    virtual bool launch(const std::string& address) = 0;
};
