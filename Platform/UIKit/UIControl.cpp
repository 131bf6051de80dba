#include "UIKit/UIControl.h"

#include "Foundation/ObjCRuntime.h"
#include "UIKit/UITouch.h"

#include <algorithm>

namespace {

// A finger may stray this far outside a control, in points, and still count
// as inside it, as on the platform.
constexpr CGFloat kTouchInsideMargin = 70;

} // namespace

UIControl::UIControl(CGRect frame)
    : UIView(frame)
{
}

UIControl::UIControl(NSCoder* coder)
    : UIView(coder)
{
}

void UIControl::addTargetActionForControlEvents(const id& target, const SEL& action, UIControlEvents events)
{
    m_targetActions.push_back({ target, target != nullptr, action, events });
}

void UIControl::removeTargetActionForControlEvents(const id& target, const SEL& action, UIControlEvents events)
{
    for (auto& entry : m_targetActions) {
        bool sameTarget = !target || entry.target.lock() == target;
        if (sameTarget && (action.empty() || entry.action == action))
            entry.events &= ~events;
    }
    std::erase_if(m_targetActions, [](const TargetAction& entry) { return entry.events == 0; });
}

UIControlEvents UIControl::allControlEvents() const
{
    UIControlEvents events = 0;
    for (const auto& entry : m_targetActions)
        events |= entry.events;
    return events;
}

void UIControl::sendActionsForControlEvents(UIControlEvents events)
{
    auto self = sharedAs<UIControl>();
    auto entries = m_targetActions;
    for (const auto& entry : entries) {
        if (entry.events & events)
            sendAction(entry);
    }
}

// A nil target goes up the responder chain to the first responder that
// answers the action.
void UIControl::sendAction(const TargetAction& entry)
{
    auto sender = sharedAs<NSObject>();
    if (entry.hasTarget) {
        if (auto target = entry.target.lock())
            ObjCRuntime::perform(*target, entry.action, sender);
        return;
    }
    for (std::shared_ptr<UIResponder> responder = sharedAs<UIResponder>(); responder; responder = responder->nextResponder()) {
        if (ObjCRuntime::perform(*responder, entry.action, sender))
            return;
    }
}

void UIControl::setContentHorizontalAlignment(UIControlContentHorizontalAlignment alignment)
{
    if (alignment == m_contentHorizontalAlignment)
        return;
    m_contentHorizontalAlignment = alignment;
    setNeedsLayout();
}

void UIControl::setEnabled(bool enabled)
{
    m_enabled = enabled;
    stateDidChange();
}

void UIControl::setSelected(bool selected)
{
    m_selected = selected;
    stateDidChange();
}

void UIControl::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    stateDidChange();
}

UIControlState UIControl::state() const
{
    UIControlState state = UIControlStateNormal;
    if (m_highlighted)
        state |= UIControlStateHighlighted;
    if (!m_enabled)
        state |= UIControlStateDisabled;
    if (m_selected)
        state |= UIControlStateSelected;
    return state;
}

bool UIControl::isInsideTrackingArea(CGPoint point) const
{
    return CGRectContainsPoint(CGRectInset(bounds(), -kTouchInsideMargin, -kTouchInsideMargin), point);
}

void UIControl::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    if (!m_enabled || touches.empty())
        return;
    auto self = sharedAs<UIControl>();
    m_tracking = true;
    m_touchInside = true;
    setHighlighted(true);
    sendActionsForControlEvents(UIControlEventTouchDown);
}

void UIControl::touchesMoved(const UITouchSet& touches, UIEvent*)
{
    if (!m_tracking || touches.empty())
        return;
    auto self = sharedAs<UIControl>();
    bool inside = isInsideTrackingArea((*touches.begin())->locationInView(this));
    bool wasInside = m_touchInside;
    m_touchInside = inside;
    setHighlighted(inside);
    if (inside != wasInside)
        sendActionsForControlEvents(inside ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit);
    else
        sendActionsForControlEvents(inside ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside);
}

void UIControl::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    if (!m_tracking || touches.empty())
        return;
    auto self = sharedAs<UIControl>();
    bool inside = isInsideTrackingArea((*touches.begin())->locationInView(this));
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    sendActionsForControlEvents(inside ? UIControlEventTouchUpInside | UIControlEventPrimaryActionTriggered : UIControlEventTouchUpOutside);
}

void UIControl::touchesCancelled(const UITouchSet&, UIEvent*)
{
    if (!m_tracking)
        return;
    auto self = sharedAs<UIControl>();
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    sendActionsForControlEvents(UIControlEventTouchCancel);
}
