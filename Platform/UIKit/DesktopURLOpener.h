#pragma once

#include "UIKit/URLOpener.h"

#include <mutex>
#include <set>
#include <string>

// Opens addresses through the freedesktop tools (xdg-utils), found on PATH:
// xdg-open starts the handler, xdg-mime names the handler of a scheme.
class DesktopURLOpener : public URLOpener {
public:
    // Web addresses need only xdg-open; other schemes also need a default
    // handler for x-scheme-handler/<scheme>.
    bool canOpenScheme(const std::string& scheme) override;
    // Starts xdg-open in a session of its own, stdio on /dev/null; a thread
    // waits for it so it leaves no zombie, however long it runs.
    bool launch(const std::string& address) override;

private:
    // Only schemes found handled are kept: a handler installed while the
    // application runs is found at the next question.
    std::mutex m_mutex;
    std::set<std::string> m_handledSchemes;
};
