#include "Smudgewell/SemicircleBorderView.h"

#include "Foundation/ObjCRuntime.h"
#include "QuartzCore/CAShapeLayer.h"
#include "UIKit/UIBezierPath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat kLineWidth = 3;
// The ring sits this much inside the width, across both sides.
constexpr CGFloat kRadiusInset = 2.4;
constexpr CGFloat kStrokeAlpha = 0.9;
constexpr CGFloat kTwelveOClock = -M_PI / 2;

const RuntimeRegistration registration([] {
    ObjCRuntime::registerClass("SemicircleBorderView", [](NSCoder* coder) { return SemicircleBorderView::initWithCoder(coder); });
});

} // namespace

std::shared_ptr<SemicircleBorderView> SemicircleBorderView::initWithFrame(CGRect frame)
{
    return make<SemicircleBorderView>(Token {}, frame);
}

std::shared_ptr<SemicircleBorderView> SemicircleBorderView::initWithCoder(NSCoder* coder)
{
    return make<SemicircleBorderView>(Token {}, coder);
}

SemicircleBorderView::SemicircleBorderView(Token, CGRect frame)
    : UIView(frame)
{
}

SemicircleBorderView::SemicircleBorderView(Token, NSCoder* coder)
    : UIView(coder)
{
}

void SemicircleBorderView::layoutSubviews()
{
    UIView::layoutSubviews();
    replaceOwnSublayersWith(makeRingLayer());
}

std::shared_ptr<CALayer> SemicircleBorderView::makeRingLayer() const
{
    CGRect box = bounds();
    CGPoint centre { CGRectGetMidX(box), CGRectGetMidY(box) };
    CGFloat radius = (box.size.width - kRadiusInset) / 2;
    CGFloat endAngle = anglePercentage * 2 * M_PI / 100 + kTwelveOClock;
    auto path = UIBezierPath::bezierPathWithArcCenter(centre, radius, kTwelveOClock, endAngle, true);

    auto ring = CAShapeLayer::layer();
    ring->setPath(path->CGPath());
    ring->setFillColor(CGColor::clear());
    ring->setStrokeColor(tintColor()->resolvedColorWithTraitCollection(*traitCollection())->CGColor().withAlpha(kStrokeAlpha));
    ring->setLineWidth(kLineWidth);
    return ring;
}

// Every sublayer but those of subviews goes: a subview an interface file
// puts in stays visible, below the ring.
void SemicircleBorderView::replaceOwnSublayersWith(const std::shared_ptr<CALayer>& ring)
{
    auto sublayers = layer()->sublayers();
    for (auto& sublayer : sublayers) {
        bool ofSubview = std::any_of(subviews().begin(), subviews().end(),
            [&](const std::shared_ptr<UIView>& subview) { return subview->layer() == sublayer; });
        if (!ofSubview)
            sublayer->removeFromSuperlayer();
    }
    layer()->addSublayer(ring);
}
