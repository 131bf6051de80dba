/*
 * Builds and drives an alert's box. loadView creates the background, two header labels and one row
 * per action, and rebuildActionRows keeps the rows in step with the action list. computeLayout
 * turns the texts and rows into frames, which viewWillLayoutSubviews applies and
 * preferredContentSize measures. Rows stack in added order with the cancel action last, or sit
 * side by side when there are exactly two and both fit. A tapped row reaches actionButtonTapped
 * through a selector registered with the runtime; it dismisses the alert and then runs the
 * action's handler once.
 */
#include "UIKit/UIAlertController.h"

#include "Foundation/ObjCRuntime.h"
#include "UIKit/Graphics/UIFont.h"
#include "UIKit/UIAlertActionButton.h"
#include "UIKit/UIAlertContainerView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIVisualEffectView.h"

#include <algorithm>
#include <iostream>

namespace {

const RuntimeRegistration registration([] {
    // Rows send this selector by name; the sender is cast to a row, anything else arrives as null,
    // and actionButtonTapped ignores null.
    ObjCRuntime::registerMethod<UIAlertController>("actionButtonTapped:", [](UIAlertController& alert, const id& sender) {
        alert.actionButtonTapped(std::dynamic_pointer_cast<UIAlertActionButton>(sender));
    });
});

constexpr CGFloat kAlertWidth = 270; // points
constexpr CGFloat kCornerRadius = 14; // points
constexpr CGFloat kTitleFontSize = 17; // points
constexpr CGFloat kMessageFontSize = 13; // points
constexpr CGFloat kHeaderSideInset = 16; // points
constexpr CGFloat kHeaderTopInset = 20; // points above the title
constexpr CGFloat kHeaderBottomInset = 20; // points below the message
constexpr CGFloat kTitleMessageSpacing = 4; // points
constexpr CGFloat kRowHeight = 44; // points
constexpr CGFloat kSideBySideTitleInset = 8; // points each side of a title in a half-width row
constexpr CGFloat kUnboundedHeight = 10000; // points: a label measured with no height limit

// The dark material alone is nearly black and would vanish on a dark
// screen; a faint light wash over it lifts the box, as the platform's does.
std::shared_ptr<UIColor> materialWashColor()
{
    static auto color = UIColor::colorWithDynamicProvider([](const UITraitCollection& traits) {
        return traits.userInterfaceStyle() == UIUserInterfaceStyle::dark ? UIColor::colorWithWhite(1, 0.16) : UIColor::clearColor();
    });
    return color;
}

bool hasText(const std::optional<std::string>& text)
{
    return text && !text->empty();
}

std::shared_ptr<UILabel> makeHeaderLabel(std::shared_ptr<UIFont> font)
{
    auto label = make<UILabel>();
    label->setFont(std::move(font));
    label->setTextAlignment(NSTextAlignment::Center);
    // Zero lines lets the header text wrap onto as many lines as it needs.
    label->setNumberOfLines(0);
    return label;
}

} // namespace

UIAlertController::UIAlertController(std::optional<std::string> title, std::optional<std::string> message,
    UIAlertControllerStyle style)
    : m_message(std::move(message))
    , m_style(style)
{
    if (title)
        setTitle(*title);
}

std::shared_ptr<UIAlertController> UIAlertController::alertControllerWithTitle(std::optional<std::string> title,
    std::optional<std::string> message, UIAlertControllerStyle style)
{
    return make<UIAlertController>(std::move(title), std::move(message), style);
}

void UIAlertController::setMessage(std::optional<std::string> message)
{
    m_message = std::move(message);
    // Before the view loads there is nothing to lay out; the new message is read at the next
    // layout.
    if (auto view = viewIfLoaded())
        view->setNeedsLayout();
}

void UIAlertController::addAction(const std::shared_ptr<UIAlertAction>& action)
{
    if (!action)
        return;
    bool isCancel = action->style() == UIAlertActionStyle::Cancel;
    auto hasCancel = std::any_of(m_actions.begin(), m_actions.end(),
        [](const auto& existing) { return existing->style() == UIAlertActionStyle::Cancel; });
    // A second cancel action is logged and dropped, and the list keeps the first.
    if (isCancel && hasCancel) {
        std::cerr << "UIAlertController can only have one action with the cancel style; \"" << action->title()
                  << "\" was not added\n";
        return;
    }
    m_actions.push_back(action);
    // Without a view, the rows are built later by loadView.
    if (isViewLoaded())
        rebuildActionRows();
}

bool UIAlertController::arrangesActionsSideBySide() const
{
    if (m_buttons.size() != 2)
        return false;
    // Each half is 270 / 2 = 135 points less 8 on each side, so both titles must measure at most
    // 119 points.
    CGFloat available = kAlertWidth / 2 - 2 * kSideBySideTitleInset;
    return std::all_of(m_buttons.begin(), m_buttons.end(),
        [available](const auto& button) { return button->titleLabel()->intrinsicContentSize().width <= available; });
}

// Stacked, the cancel action closes the list.
std::vector<std::shared_ptr<UIAlertAction>> UIAlertController::actionsInStackedOrder() const
{
    std::vector<std::shared_ptr<UIAlertAction>> ordered;
    std::shared_ptr<UIAlertAction> cancel;
    // Non-cancel actions keep their added order; addAction lets at most one cancel action through,
    // so at most one action moves to the end.
    for (const auto& action : m_actions) {
        if (action->style() == UIAlertActionStyle::Cancel)
            cancel = action;
        else
            ordered.push_back(action);
    }
    if (cancel)
        ordered.push_back(cancel);
    return ordered;
}

void UIAlertController::loadView()
{
    auto view = make<UIView>(CGRectMake(0, 0, kAlertWidth, 0));
    // Clipping makes the rounded corners cut the background and the rows too.
    view->setClipsToBounds(true);
    view->layer()->setCornerRadius(kCornerRadius);
    setView(view);
    m_backgroundView = make<UIVisualEffectView>(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::SystemThickMaterial));
    m_backgroundView->contentView()->setBackgroundColor(materialWashColor());
    m_titleLabel = makeHeaderLabel(UIFont::boldSystemFontOfSize(kTitleFontSize));
    m_messageLabel = makeHeaderLabel(UIFont::systemFontOfSize(kMessageFontSize));
    // Added first, the blurred background lies beneath the labels and rows added after it.
    view->addSubview(m_backgroundView);
    view->addSubview(m_titleLabel);
    view->addSubview(m_messageLabel);
    rebuildActionRows();
}

void UIAlertController::rebuildActionRows()
{
    // Old rows and separators leave the view before new ones are made, so each action has exactly
    // one row and one separator.
    for (auto& button : m_buttons)
        button->removeFromSuperview();
    for (auto& separator : m_separators)
        separator->removeFromSuperview();
    m_buttons.clear();
    m_separators.clear();
    auto alertView = view();
    // The side-by-side test after this loop measures these new rows, so the swap must follow the
    // loop.
    for (const auto& action : actionsInStackedOrder()) {
        auto button = make<UIAlertActionButton>(action);
        button->addTargetActionForControlEvents(sharedAs<NSObject>(), "actionButtonTapped:", UIControlEventTouchUpInside);
        alertView->addSubview(button);
        m_buttons.push_back(button);
        auto separator = make<UIView>();
        separator->setBackgroundColor(UIColor::separatorColor());
        separator->setUserInteractionEnabled(false);
        alertView->addSubview(separator);
        m_separators.push_back(separator);
    }
    // Side by side, the cancel action leads.
    if (arrangesActionsSideBySide() && m_buttons[1]->action()->style() == UIAlertActionStyle::Cancel)
        std::swap(m_buttons[0], m_buttons[1]);
    alertView->setNeedsLayout();
}

void UIAlertController::refreshHeaderTexts()
{
    // Loading first makes sure the labels exist, since preferredContentSize may be asked before
    // the view is shown.
    loadViewIfNeeded();
    if (m_titleLabel->text() != title())
        m_titleLabel->setText(title());
    std::string message = m_message.value_or("");
    if (m_messageLabel->text() != message)
        m_messageLabel->setText(message);
    // The hidden flags use the same tests as layoutHeader, so a label without text is both hidden
    // and left out of the height.
    m_titleLabel->setHidden(title().empty());
    m_messageLabel->setHidden(!hasText(m_message));
}

// The title and the message, each only when it has text; returns the
// header's height, none when both are absent.
CGFloat UIAlertController::layoutHeader(Layout& layout) const
{
    bool showsTitle = !title().empty();
    bool showsMessage = hasText(m_message);
    if (!showsTitle && !showsMessage)
        return 0;
    // Labels wrap within 270 - 2 * 16 = 238 points. Example: a 22-point title and a 16-point
    // message give 20 + 22 + 4 + 16 + 20 = 82.
    CGFloat width = kAlertWidth - 2 * kHeaderSideInset;
    CGFloat y = kHeaderTopInset;
    if (showsTitle) {
        CGFloat height = m_titleLabel->sizeThatFits({ width, kUnboundedHeight }).height;
        layout.title = CGRectMake(kHeaderSideInset, y, width, height);
        y += height;
    }
    if (showsMessage) {
        if (showsTitle)
            y += kTitleMessageSpacing;
        CGFloat height = m_messageLabel->sizeThatFits({ width, kUnboundedHeight }).height;
        layout.message = CGRectMake(kHeaderSideInset, y, width, height);
        y += height;
    }
    return y + kHeaderBottomInset;
}

UIAlertController::Layout UIAlertController::computeLayout() const
{
    Layout layout;
    CGFloat y = layoutHeader(layout);
    // The hairline is one device pixel: on a scale-2 screen it is 0.5 points.
    CGFloat hairline = 1 / UIScreen::mainScreen()->scale();
    if (arrangesActionsSideBySide()) {
        CGFloat half = kAlertWidth / 2;
        layout.buttons = { CGRectMake(0, y, half, kRowHeight), CGRectMake(half, y, half, kRowHeight) };
        // Side by side, one hairline runs across the top of the row and one between the halves, at
        // x = 135.
        layout.separators = { CGRectMake(0, y, kAlertWidth, hairline), CGRectMake(half, y, hairline, kRowHeight) };
        layout.height = y + kRowHeight;
        return layout;
    }
    // Example: under an 82-point header, three rows sit at y = 82, 126 and 170 with a hairline
    // above each, and the box is 214 points tall; with no header, the first row gets no hairline.
    for (size_t row = 0; row < m_buttons.size(); ++row) {
        // A hairline parts each row from what is above it; the top edge needs none.
        if (y > 0)
            layout.separators.push_back(CGRectMake(0, y, kAlertWidth, hairline));
        layout.buttons.push_back(CGRectMake(0, y, kAlertWidth, kRowHeight));
        y += kRowHeight;
    }
    layout.height = y;
    return layout;
}

CGSize UIAlertController::preferredContentSize()
{
    refreshHeaderTexts();
    // Texts are refreshed first so the height measures the current title and message.
    return { kAlertWidth, computeLayout().height };
}

void UIAlertController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // A dismissed alert that is shown again must accept taps again.
    m_dismissing = false;
}

void UIAlertController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    refreshHeaderTexts();
    Layout layout = computeLayout();
    m_backgroundView->setFrame(view()->bounds());
    m_titleLabel->setFrame(layout.title);
    m_messageLabel->setFrame(layout.message);
    // computeLayout gives one button frame per row in both arrangements, so these indices match.
    for (size_t index = 0; index < m_buttons.size(); ++index)
        m_buttons[index]->setFrame(layout.buttons[index]);
    for (size_t index = 0; index < m_separators.size(); ++index) {
        bool used = index < layout.separators.size();
        // Unused separators are hidden: side by side needs two, and stacked rows without a header
        // need one fewer than there are rows.
        m_separators[index]->setHidden(!used);
        if (used)
            m_separators[index]->setFrame(layout.separators[index]);
    }
}

std::shared_ptr<UIPresentationContainerView> UIAlertController::makePresentationContainer()
{
    // The container dims the screen and centres this alert's view while it is presented.
    return make<UIAlertContainerView>();
}

// Taps that arrive while the alert is already leaving are ignored, so a
// handler never runs twice.
void UIAlertController::actionButtonTapped(const std::shared_ptr<UIAlertActionButton>& button)
{
    if (!button || m_dismissing || !button->action()->isEnabled())
        return;
    // The flag is raised before dismissal starts, because the handler only runs later, in the
    // dismissal's completion.
    m_dismissing = true;
    auto action = button->action();
    // The handler runs in the completion, after the alert is gone; the lambda holds its own
    // reference to the action.
    dismissViewControllerAnimated(true, [action] { action->performHandler(); });
}
