#pragma once

#include "Foundation/NSObject.h"

#include <functional>
#include <memory>
#include <string>

enum class UIAlertActionStyle { Default = 0, Cancel = 1, Destructive = 2 };

// One button of an alert: its title, its style and what it does once the
// alert has gone.
class UIAlertAction : public NSObject {
public:
    using Handler = std::function<void(const std::shared_ptr<UIAlertAction>& action)>;

    UIAlertAction(std::string title, UIAlertActionStyle style, Handler handler);
    static std::shared_ptr<UIAlertAction> actionWithTitle(std::string title, UIAlertActionStyle style, Handler handler);

    const std::string& title() const { return m_title; }
    UIAlertActionStyle style() const { return m_style; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Runs the handler, if there is one; the alert calls it after dismissing.
    void performHandler();

private:
    std::string m_title;
    UIAlertActionStyle m_style;
    Handler m_handler;
    bool m_enabled = true;
};
