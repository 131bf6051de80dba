#pragma once

#include "UIKit/UIAlertAction.h"
#include "UIKit/UIViewController.h"

#include <optional>
#include <string>
#include <vector>

class UIAlertActionButton;
class UILabel;
class UIVisualEffectView;

enum class UIAlertControllerStyle { ActionSheet = 0, Alert = 1 };

// A short message with a few choices, shown centred over a dimmed screen:
// a title, a message and one row per action. Tapping an action dismisses the
// alert, then runs the action's handler.
class UIAlertController : public UIViewController {
public:
    UIAlertController(std::optional<std::string> title, std::optional<std::string> message, UIAlertControllerStyle style);
    static std::shared_ptr<UIAlertController> alertControllerWithTitle(std::optional<std::string> title,
        std::optional<std::string> message, UIAlertControllerStyle style);

    const std::optional<std::string>& message() const { return m_message; }
    void setMessage(std::optional<std::string> message);
    UIAlertControllerStyle preferredStyle() const { return m_style; }

    // Actions in the order they were added; an alert has at most one cancel action.
    void addAction(const std::shared_ptr<UIAlertAction>& action);
    const std::vector<std::shared_ptr<UIAlertAction>>& actions() const { return m_actions; }

    // The rows as shown, left to right or top to bottom.
    const std::vector<std::shared_ptr<UIAlertActionButton>>& actionButtons() const { return m_buttons; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> messageLabel() const { return m_messageLabel; }
    // Two actions whose titles fit share one row; otherwise each has its own.
    bool arrangesActionsSideBySide() const;
    // The alert box's size: fixed width, as tall as its content.
    CGSize preferredContentSize();

    // A row was tapped: the alert goes away, then the row's action runs, once.
    void actionButtonTapped(const std::shared_ptr<UIAlertActionButton>& button);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

protected:
    std::shared_ptr<UIPresentationContainerView> makePresentationContainer() override;

private:
    struct Layout {
        CGRect title = CGRectZero;
        CGRect message = CGRectZero;
        std::vector<CGRect> buttons;
        std::vector<CGRect> separators;
        CGFloat height = 0;
    };

    std::vector<std::shared_ptr<UIAlertAction>> actionsInStackedOrder() const;
    void rebuildActionRows();
    void refreshHeaderTexts();
    Layout computeLayout() const;
    CGFloat layoutHeader(Layout& layout) const;

    std::optional<std::string> m_message;
    UIAlertControllerStyle m_style;
    std::vector<std::shared_ptr<UIAlertAction>> m_actions;
    std::shared_ptr<UIVisualEffectView> m_backgroundView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_messageLabel;
    std::vector<std::shared_ptr<UIAlertActionButton>> m_buttons;
    std::vector<std::shared_ptr<UIView>> m_separators;
    bool m_dismissing = false;
};
