#pragma once

#include "UIKit/Cassowary/Expression.h"
#include "UIKit/Cassowary/RelationalOperator.h"
#include "UIKit/Cassowary/Strength.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace cassowary {

// `expression (op) 0` at a strength. A handle with identity: copies refer to
// the same constraint, which is what a solver adds, finds and removes. Two
// constraints built from the same text are different constraints.
// Write a strength as `(x == 10) | strength::weak`: `|` binds more loosely
// than `==`, and GCC warns (-Wparentheses) without the parentheses.
class Constraint {
public:
    Constraint(const Expression& expression, RelationalOperator op, double strength = strength::required);
    // The same relation at another strength: a new constraint, since the
    // original may already be in a solver.
    Constraint(const Constraint& other, double strength);

    // Reduced: one term per variable, no zero coefficients.
    const Expression& expression() const { return m_state->expression; }
    RelationalOperator op() const { return m_state->op; }
    double strength() const { return m_state->strength; }
    bool isRequired() const { return strength::isRequired(strength()); }

    bool isSameAs(const Constraint& other) const { return m_state == other.m_state; }
    // The same relation over the same variables, though maybe another constraint.
    bool statesSameRelationAs(const Constraint& other) const;
    // Stable for the constraint's lifetime; for hashing handles.
    const void* identity() const { return m_state.get(); }

private:
    struct State {
        Expression expression;
        RelationalOperator op;
        double strength;
    };
    std::shared_ptr<const State> m_state;
};

struct ConstraintHash {
    std::size_t operator()(const Constraint& constraint) const { return std::hash<const void*>()(constraint.identity()); }
};

struct ConstraintSameness {
    bool operator()(const Constraint& left, const Constraint& right) const { return left.isSameAs(right); }
};

Constraint operator==(const Expression& left, const Expression& right);
Constraint operator<=(const Expression& left, const Expression& right);
Constraint operator>=(const Expression& left, const Expression& right);
Constraint operator|(const Constraint& constraint, double strength);
Constraint operator|(double strength, const Constraint& constraint);

} // namespace cassowary
