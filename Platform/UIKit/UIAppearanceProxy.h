#pragma once

#include "Foundation/NSObject.h"

#include <memory>
#include <string>
#include <vector>

class UIColor;
class UIView;

// Looks set once for every view inside controllers of some classes: a view
// whose own tint is unset takes the tint of the rule for the controllers it
// sits in, before inheriting its superview's. Classes are named as the
// runtime names them; the last name is the nearest container, each earlier
// one further out. Setting a rule again for the same classes replaces it;
// setting no colour removes it.
class UIAppearanceProxy : public NSObject {
public:
    explicit UIAppearanceProxy(std::vector<std::string> containerClassNames);

    const std::vector<std::string>& containerClassNames() const { return m_containerClassNames; }
    void setTintColor(std::shared_ptr<UIColor> color);
    std::shared_ptr<UIColor> tintColor() const;

    // The tint the most specific matching rule gives the view; none when no rule matches.
    static std::shared_ptr<UIColor> tintColorForView(const UIView& view);
    // Whether the object is of the named class or of a class derived from it.
    static bool isKindOfClassNamed(const NSObject& object, const std::string& name);

private:
    std::vector<std::string> m_containerClassNames;
};
