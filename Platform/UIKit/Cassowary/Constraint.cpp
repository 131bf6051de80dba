#include "UIKit/Cassowary/Constraint.h"

#include <algorithm>

namespace cassowary {

Constraint::Constraint(const Expression& expression, RelationalOperator op, double strength)
    : m_state(std::make_shared<const State>(State { expression.reduced(), op, strength::create(strength) }))
{
}

Constraint::Constraint(const Constraint& other, double strength)
    : Constraint(other.expression(), other.op(), strength)
{
}

bool Constraint::statesSameRelationAs(const Constraint& other) const
{
    const auto& terms = expression().terms();
    const auto& otherTerms = other.expression().terms();
    if (op() != other.op() || strength() != other.strength() || expression().constant() != other.expression().constant() || terms.size() != otherTerms.size())
        return false;
    return std::equal(terms.begin(), terms.end(), otherTerms.begin(), [](const Term& left, const Term& right) {
        return left.variable().isSameAs(right.variable()) && left.coefficient() == right.coefficient();
    });
}

Constraint operator==(const Expression& left, const Expression& right)
{
    return Constraint(left - right, RelationalOperator::Eq);
}

Constraint operator<=(const Expression& left, const Expression& right)
{
    return Constraint(left - right, RelationalOperator::Le);
}

Constraint operator>=(const Expression& left, const Expression& right)
{
    return Constraint(left - right, RelationalOperator::Ge);
}

Constraint operator|(const Constraint& constraint, double strength)
{
    return Constraint(constraint, strength);
}

Constraint operator|(double strength, const Constraint& constraint)
{
    return Constraint(constraint, strength);
}

} // namespace cassowary
