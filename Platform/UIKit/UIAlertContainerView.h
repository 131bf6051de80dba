#pragma once

#include "UIKit/UIPresentationContainerView.h"

// Shows an alert: the alert box centred on a dimmed window. It fades in
// while settling from slightly larger, and fades out. Touches outside the box
// stop at the dimming; an alert is left only through its actions.
class UIAlertContainerView : public UIPresentationContainerView {
public:
    UIAlertContainerView();

    void setContentView(const std::shared_ptr<UIView>& view) override;
    void present(bool animated, std::function<void()> completion) override;
    void dismiss(bool animated, std::function<void()> completion) override;

    void layoutSubviews() override;

private:
    CGSize contentSize() const;

    std::shared_ptr<UIView> m_dimmingView;
    std::shared_ptr<UIView> m_contentView;
};
