#pragma once

#include "UIKit/UIControl.h"

class UIAlertAction;
class UILabel;

// One row of an alert: the action's title, centred, in the colour of its
// style (the tint for default and cancel, red for destructive), bold for cancel.
class UIAlertActionButton : public UIControl {
public:
    explicit UIAlertActionButton(std::shared_ptr<UIAlertAction> action);

    const std::shared_ptr<UIAlertAction>& action() const { return m_action; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }
    // The title's colour for the action's style, given the tint that reaches this row.
    std::shared_ptr<UIColor> titleColor() const;

    void layoutSubviews() override;
    void tintColorDidChange() override;

protected:
    void stateDidChange() override;

private:
    void updateLooks();

    std::shared_ptr<UIAlertAction> m_action;
    std::shared_ptr<UILabel> m_titleLabel;
};
