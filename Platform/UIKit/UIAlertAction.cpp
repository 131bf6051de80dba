/*
 * Creates alert actions and runs an action's handler, handing it the action itself as a shared
 * pointer; an action built without a handler does nothing when performed.
 */
#include "UIKit/UIAlertAction.h"

UIAlertAction::UIAlertAction(std::string title, UIAlertActionStyle style, Handler handler)
    : m_title(std::move(title))
    , m_style(style)
    , m_handler(std::move(handler))
{
}

std::shared_ptr<UIAlertAction> UIAlertAction::actionWithTitle(std::string title, UIAlertActionStyle style, Handler handler)
{
    return make<UIAlertAction>(std::move(title), style, std::move(handler));
}

void UIAlertAction::performHandler()
{
    if (m_handler)
        m_handler(sharedAs<UIAlertAction>());
}
