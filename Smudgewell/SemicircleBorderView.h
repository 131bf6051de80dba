#pragma once

#include "UIKit/UIView.h"

#include <memory>

// A view that draws a ring in its tint colour, clockwise from 12 o'clock
// over a share of a full turn given in percent. The ring's diameter follows
// the view's width; each layout pass rebuilds it, with the tint of that moment.
class SemicircleBorderView : public UIView {
    struct Token { };

public:
    static std::shared_ptr<SemicircleBorderView> initWithFrame(CGRect frame);
    static std::shared_ptr<SemicircleBorderView> initWithCoder(NSCoder* coder);

    SemicircleBorderView(Token, CGRect frame);
    SemicircleBorderView(Token, NSCoder* coder);

    double anglePercentage = 100;

    void layoutSubviews() override;

private:
    std::shared_ptr<CALayer> makeRingLayer() const;
    void replaceOwnSublayersWith(const std::shared_ptr<CALayer>& ring);
};
