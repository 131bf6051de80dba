#pragma once

#include "UIKit/UIView.h"

#include <vector>

using UIControlEvents = unsigned long;
inline constexpr UIControlEvents UIControlEventTouchDown = 1 << 0;
inline constexpr UIControlEvents UIControlEventTouchDownRepeat = 1 << 1;
inline constexpr UIControlEvents UIControlEventTouchDragInside = 1 << 2;
inline constexpr UIControlEvents UIControlEventTouchDragOutside = 1 << 3;
inline constexpr UIControlEvents UIControlEventTouchDragEnter = 1 << 4;
inline constexpr UIControlEvents UIControlEventTouchDragExit = 1 << 5;
inline constexpr UIControlEvents UIControlEventTouchUpInside = 1 << 6;
inline constexpr UIControlEvents UIControlEventTouchUpOutside = 1 << 7;
inline constexpr UIControlEvents UIControlEventTouchCancel = 1 << 8;
inline constexpr UIControlEvents UIControlEventValueChanged = 1 << 12;
inline constexpr UIControlEvents UIControlEventPrimaryActionTriggered = 1 << 13;

using UIControlState = unsigned long;
inline constexpr UIControlState UIControlStateNormal = 0;
inline constexpr UIControlState UIControlStateHighlighted = 1 << 0;
inline constexpr UIControlState UIControlStateDisabled = 1 << 1;
inline constexpr UIControlState UIControlStateSelected = 1 << 2;

// Where a control places its content across its bounds; the raw values are the platform's.
enum class UIControlContentHorizontalAlignment { Center = 0, Left = 1, Right = 2, Fill = 3, Leading = 4, Trailing = 5 };

// A view that tracks a touch and turns it into control events, each sent as
// target-actions by selector name in the order they were registered.
class UIControl : public UIView {
public:
    explicit UIControl(CGRect frame = CGRectZero);
    explicit UIControl(NSCoder* coder);

    void addTargetActionForControlEvents(const id& target, const SEL& action, UIControlEvents events);
    void removeTargetActionForControlEvents(const id& target, const SEL& action, UIControlEvents events);
    UIControlEvents allControlEvents() const;
    void sendActionsForControlEvents(UIControlEvents events);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    UIControlState state() const;
    UIControlContentHorizontalAlignment contentHorizontalAlignment() const { return m_contentHorizontalAlignment; }
    void setContentHorizontalAlignment(UIControlContentHorizontalAlignment alignment);

    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

protected:
    virtual void stateDidChange() { }

private:
    struct TargetAction {
        std::weak_ptr<NSObject> target;
        bool hasTarget;
        SEL action;
        UIControlEvents events;
    };

    bool isInsideTrackingArea(CGPoint point) const;
    void sendAction(const TargetAction& entry);

    std::vector<TargetAction> m_targetActions;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_touchInside = false;
    UIControlContentHorizontalAlignment m_contentHorizontalAlignment = UIControlContentHorizontalAlignment::Center;
};
