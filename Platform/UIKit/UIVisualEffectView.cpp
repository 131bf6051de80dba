#include "UIKit/UIVisualEffectView.h"

#include "QuartzCore/CABackdropLayer.h"
#include "UIKit/UIViewPropertyAnimator.h"

UIVisualEffectView::UIVisualEffectView(std::shared_ptr<UIBlurEffect> effect)
    : UIView(CGRectZero, CABackdropLayer::layer())
    , m_effect(std::move(effect))
    , m_tintView(make<UIView>())
    , m_contentView(make<UIView>())
{
    m_tintView->setUserInteractionEnabled(false);
    applyEffect();
}

UIVisualEffectView::UIVisualEffectView(NSCoder*)
    : UIVisualEffectView(std::shared_ptr<UIBlurEffect>())
{
}

void UIVisualEffectView::setEffect(std::shared_ptr<UIBlurEffect> effect)
{
    UIViewPropertyAnimator::effectWillChange(*this);
    m_effect = std::move(effect);
    applyEffect();
}

void UIVisualEffectView::setEffectFraction(CGFloat fraction)
{
    m_fraction = std::clamp(fraction, 0.0, 1.0);
    applyEffect();
}

void UIVisualEffectView::applyEffect()
{
    auto backdrop = std::static_pointer_cast<CABackdropLayer>(layer());
    backdrop->setBlurRadius(m_effect ? m_effect->blurRadius() * m_fraction : 0);
    if (m_effect) {
        CGColor tint = m_effect->tintColor()->resolvedColorWithTraitCollection(*traitCollection())->CGColor();
        m_tintView->layer()->setBackgroundColor(tint.withAlpha(tint.a * m_fraction));
    } else {
        m_tintView->layer()->setBackgroundColor(std::nullopt);
    }
}

void UIVisualEffectView::updateResolvedColors()
{
    UIView::updateResolvedColors();
    if (m_tintView)
        applyEffect();
}

void UIVisualEffectView::layoutSubviews()
{
    if (!m_tintView->superview()) {
        insertSubviewAtIndex(m_tintView, 0);
        insertSubviewAboveSubview(m_contentView, m_tintView);
    }
    UIView::layoutSubviews();
    m_tintView->setFrame(bounds());
    m_contentView->setFrame(bounds());
}
