#include "Smudgewell/BorderedView.h"

#include "Foundation/ObjCRuntime.h"

namespace {

constexpr CGFloat kHairlineThickness = 0.5;
constexpr CGColor kHairlineColor { 28.0 / 255, 28.0 / 255, 31.0 / 255, 1 };

const RuntimeRegistration registration([] {
    ObjCRuntime::registerClass("BorderedView", [](NSCoder* coder) { return BorderedView::initWithCoder(coder); });
});

} // namespace

std::shared_ptr<BorderedView> BorderedView::initWithFrame(CGRect frame)
{
    auto view = make<BorderedView>(Token {}, frame);
    view->setupBottomBorder();
    return view;
}

std::shared_ptr<BorderedView> BorderedView::initWithCoder(NSCoder* coder)
{
    auto view = make<BorderedView>(Token {}, coder);
    view->setupBottomBorder();
    return view;
}

BorderedView::BorderedView(Token, CGRect frame)
    : UIView(frame)
    , bottomBorder(CALayer::layer())
{
}

BorderedView::BorderedView(Token, NSCoder* coder)
    : UIView(coder)
    , bottomBorder(CALayer::layer())
{
}

void BorderedView::setupBottomBorder()
{
    bottomBorder->setBackgroundColor(kHairlineColor);
    layer()->addSublayer(bottomBorder);
}

void BorderedView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect frame = this->frame();
    bottomBorder->setFrame(CGRectMake(0, frame.size.height - kHairlineThickness, frame.size.width, kHairlineThickness));
}
