#pragma once

#include "UIKit/UIPresentationContainerView.h"
#include "UIKit/UIViewController.h"

#include <functional>

// Holds a modally presented controller's view above the window's content:
// a dimmed backdrop and a sheet with rounded corners that slides up from the
// bottom edge (a full-screen presentation covers the window instead).
class UISheetContainerView : public UIPresentationContainerView {
public:
    explicit UISheetContainerView(UIModalPresentationStyle style);

    void setContentView(const std::shared_ptr<UIView>& view) override;
    void present(bool animated, std::function<void()> completion) override;
    void dismiss(bool animated, std::function<void()> completion) override;

    void layoutSubviews() override;

private:
    bool coversWindow() const;
    CGRect sheetFrame() const;
    CGAffineTransform offscreenTransform() const;

    UIModalPresentationStyle m_style;
    std::shared_ptr<UIView> m_dimmingView;
    std::shared_ptr<UIView> m_sheetView;
    std::shared_ptr<UIView> m_contentView;
};
