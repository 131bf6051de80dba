#pragma once

#include "UIKit/UIView.h"

#include <memory>

// A view with a dark 0.5-point hairline inside its bottom edge, across its
// full width, kept in place by each layout pass.
class BorderedView : public UIView {
    struct Token { };

public:
    static std::shared_ptr<BorderedView> initWithFrame(CGRect frame);
    static std::shared_ptr<BorderedView> initWithCoder(NSCoder* coder);

    BorderedView(Token, CGRect frame);
    BorderedView(Token, NSCoder* coder);

    std::shared_ptr<CALayer> bottomBorder;

    virtual void setupBottomBorder();
    void layoutSubviews() override;
};
