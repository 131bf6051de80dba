#include "UIKit/UIViewPropertyAnimator.h"

#include "UIKit/UIVisualEffectView.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The animator whose blocks are running, if any; blocks run on the main thread.
UIViewPropertyAnimator* capturingAnimator = nullptr;

} // namespace

UIViewPropertyAnimator::UIViewPropertyAnimator(double duration, UIViewAnimationCurve curve, std::function<void()> animations)
    : m_duration(duration)
    , m_curve(curve)
{
    addAnimations(std::move(animations));
}

void UIViewPropertyAnimator::addAnimations(std::function<void()> animations)
{
    if (!animations || m_state == UIViewAnimatingState::Stopped)
        return;
    m_pendingAnimations.push_back(std::move(animations));
    if (m_state == UIViewAnimatingState::Active) {
        runPendingAnimations();
        showChangesAtFraction();
    }
}

void UIViewPropertyAnimator::setFractionComplete(double fraction)
{
    if (std::isnan(fraction) || m_state == UIViewAnimatingState::Stopped)
        return;
    m_fraction = std::clamp(fraction, 0.0, 1.0);
    if (m_state == UIViewAnimatingState::Inactive) {
        if (m_pendingAnimations.empty())
            return;
        m_state = UIViewAnimatingState::Active;
        runPendingAnimations();
    }
    showChangesAtFraction();
}

void UIViewPropertyAnimator::stopAnimation(bool withoutFinishing)
{
    if (withoutFinishing) {
        m_state = UIViewAnimatingState::Inactive;
        m_pendingAnimations.clear();
        m_effectChanges.clear();
    } else if (m_state == UIViewAnimatingState::Active) {
        m_state = UIViewAnimatingState::Stopped;
    }
}

void UIViewPropertyAnimator::effectWillChange(UIVisualEffectView& view)
{
    if (capturingAnimator)
        capturingAnimator->recordEffectChange(view);
}

void UIViewPropertyAnimator::runPendingAnimations()
{
    auto animations = std::move(m_pendingAnimations);
    m_pendingAnimations.clear();
    UIViewPropertyAnimator* outer = std::exchange(capturingAnimator, this);
    for (auto& animation : animations)
        animation();
    capturingAnimator = outer;
}

// Only the first change of a view counts: it holds where the view started.
void UIViewPropertyAnimator::recordEffectChange(UIVisualEffectView& view)
{
    auto shared = std::dynamic_pointer_cast<UIVisualEffectView>(view.weak_from_this().lock());
    if (!shared)
        return;
    bool known = std::any_of(m_effectChanges.begin(), m_effectChanges.end(),
        [&](const EffectChange& change) { return change.view.lock() == shared; });
    if (!known)
        m_effectChanges.push_back({ shared, view.effect() });
}

// An effect coming in from none shows at the fraction; any other change
// shows as the block left it, in full.
void UIViewPropertyAnimator::showChangesAtFraction()
{
    for (auto& change : m_effectChanges) {
        auto view = change.view.lock();
        if (!view)
            continue;
        bool appearing = !change.from && view->effect();
        view->setEffectFraction(appearing ? m_fraction : 1.0);
    }
}
