/*
 * Keeps tint rules in one process-wide list. Each proxy writes or reads the rule for its exact
 * list of container class names. tintColorForView walks a view's superview chain to find the rules
 * whose names match the enclosing controllers, and it prefers longer lists. isKindOfClassNamed
 * lets three platform class names also match their subclasses.
 */
#include "UIKit/UIAppearanceProxy.h"

#include "UIKit/UIAlertController.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIView.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

struct TintRule {
    std::vector<std::string> containerClassNames;
    std::shared_ptr<UIColor> tint;
};

std::vector<TintRule>& tintRules()
{
    // The list is shared by every proxy; a rule is found by comparing whole name lists.
    static std::vector<TintRule> rules;
    return rules;
}

// The runtime knows a class by its name only, not its superclasses, so the
// platform classes that rules may name are tested by type here; other names
// match the exact class.
const std::map<std::string, std::function<bool(const NSObject&)>>& kindTests()
{
    static const std::map<std::string, std::function<bool(const NSObject&)>> tests {
        { "UIViewController", [](const NSObject& object) { return dynamic_cast<const UIViewController*>(&object) != nullptr; } },
        { "UIAlertController", [](const NSObject& object) { return dynamic_cast<const UIAlertController*>(&object) != nullptr; } },
        { "UINavigationController",
            [](const NSObject& object) { return dynamic_cast<const UINavigationController*>(&object) != nullptr; } },
    };
    return tests;
}

// Walking up from the view, the nearest container must match the last name,
// a container further out the one before it, and so on.
bool viewIsContainedIn(const UIView& view, const std::vector<std::string>& names)
{
    if (names.empty())
        return false;
    size_t remaining = names.size();
    std::shared_ptr<UIView> holder;
    // holder keeps each superview alive while current points at it.
    for (const UIView* current = &view; current; holder = current->superview(), current = holder.get()) {
        auto controller = current->viewController();
        // Views whose controller does not match are passed over. Example: for the names
        // UINavigationController then UIAlertController, a view under an alert controller matches
        // the second name, and a navigation controller further up then matches the first.
        if (controller && UIAppearanceProxy::isKindOfClassNamed(*controller, names[remaining - 1]) && --remaining == 0)
            return true;
    }
    return false;
}

} // namespace

UIAppearanceProxy::UIAppearanceProxy(std::vector<std::string> containerClassNames)
    : m_containerClassNames(std::move(containerClassNames))
{
}

void UIAppearanceProxy::setTintColor(std::shared_ptr<UIColor> color)
{
    auto& rules = tintRules();
    auto same = [this](const TintRule& rule) { return rule.containerClassNames == m_containerClassNames; };
    // A replaced rule is removed and appended again, so it moves to the end of the list.
    rules.erase(std::remove_if(rules.begin(), rules.end(), same), rules.end());
    if (color)
        rules.push_back({ m_containerClassNames, std::move(color) });
}

std::shared_ptr<UIColor> UIAppearanceProxy::tintColor() const
{
    for (const auto& rule : tintRules()) {
        if (rule.containerClassNames == m_containerClassNames)
            return rule.tint;
    }
    return nullptr;
}

std::shared_ptr<UIColor> UIAppearanceProxy::tintColorForView(const UIView& view)
{
    const TintRule* best = nullptr;
    for (const auto& rule : tintRules()) {
        // A rule is tried only if its list is at least as long as the best so far, so a longer
        // match wins and, among equal lengths, the later rule wins.
        bool moreSpecific = !best || rule.containerClassNames.size() >= best->containerClassNames.size();
        if (moreSpecific && viewIsContainedIn(view, rule.containerClassNames))
            best = &rule;
    }
    return best ? best->tint : nullptr;
}

bool UIAppearanceProxy::isKindOfClassNamed(const NSObject& object, const std::string& name)
{
    auto test = kindTests().find(name);
    return test != kindTests().end() ? test->second(object) : object.className() == name;
}
