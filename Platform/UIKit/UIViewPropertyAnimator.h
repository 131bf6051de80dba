#pragma once

#include "Foundation/NSObject.h"

#include <functional>
#include <memory>
#include <vector>

class UIBlurEffect;
class UIVisualEffectView;

enum class UIViewAnimationCurve { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };

enum class UIViewAnimatingState { Inactive = 0, Active = 1, Stopped = 2 };

// Drives changes made in animation blocks by hand: setting the fraction
// complete runs the pending blocks once, capturing what they change, and
// shows those changes at that fraction, paused. Of all the changes a block
// may make, only a visual-effect view's effect is captured; a change to it
// from none to an effect shows as that effect at the animator's fraction.
class UIViewPropertyAnimator : public NSObject {
public:
    UIViewPropertyAnimator(double duration, UIViewAnimationCurve curve, std::function<void()> animations = nullptr);

    double duration() const { return m_duration; }
    UIViewAnimationCurve curve() const { return m_curve; }
    UIViewAnimatingState state() const { return m_state; }

    // On an active animator the block runs at once and shows at the current fraction.
    void addAnimations(std::function<void()> animations);

    double fractionComplete() const { return m_fraction; }
    // Clamped to 0…1; runs the pending blocks first, making the animator active.
    void setFractionComplete(double fraction);

    // Without finishing, the animator becomes inactive and forgets its
    // blocks; otherwise an active animator stops where it is. The views keep
    // what they show either way.
    void stopAnimation(bool withoutFinishing);

    // Called by a visual-effect view before its effect changes, so the
    // animator whose blocks are running captures the change.
    static void effectWillChange(UIVisualEffectView& view);

private:
    struct EffectChange {
        std::weak_ptr<UIVisualEffectView> view;
        std::shared_ptr<UIBlurEffect> from;
    };

    void runPendingAnimations();
    void recordEffectChange(UIVisualEffectView& view);
    void showChangesAtFraction();

    double m_duration;
    UIViewAnimationCurve m_curve;
    UIViewAnimatingState m_state = UIViewAnimatingState::Inactive;
    double m_fraction = 0;
    std::vector<std::function<void()>> m_pendingAnimations;
    std::vector<EffectChange> m_effectChanges;
};
