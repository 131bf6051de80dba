#include "UIKit/Cassowary/Constraint.h"

#include <gtest/gtest.h>

using namespace cassowary;

namespace {

double coefficientOf(const Expression& expression, const Variable& variable)
{
    double sum = 0.0;
    for (const Term& term : expression.terms()) {
        if (term.variable().isSameAs(variable))
            sum += term.coefficient();
    }
    return sum;
}

} // namespace

TEST(Expression, OperatorsBuildTheExpectedLinearCombination)
{
    const Variable x("x");
    const Variable y("y");
    struct Case {
        const char* text;
        Expression expression;
        double x;
        double y;
        double constant;
    };
    const Case cases[] = {
        { "2 * x + y - 10", 2 * x + y - 10, 2, 1, -10 },
        { "x + y", x + y, 1, 1, 0 },
        { "-x", -x, -1, 0, 0 },
        { "x * 3 + 1", x * 3 + 1, 3, 0, 1 },
        { "(x + 4) * 3", (x + 4) * 3, 3, 0, 12 },
        { "(2 * x - y + 6) / 2", (2 * x - y + 6) / 2, 1, -0.5, 3 },
        { "5 - (x - y)", 5 - (x - y), -1, 1, 5 },
        { "x / 4 - 3 * y", x / 4 - 3 * y, 0.25, -3, 0 },
        { "-(x + y + 1)", -(x + y + 1), -1, -1, -1 },
        { "-(2 * y) + x", -(2 * y) + x, 1, -2, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(coefficientOf(c.expression, x), c.x);
        EXPECT_DOUBLE_EQ(coefficientOf(c.expression, y), c.y);
        EXPECT_DOUBLE_EQ(c.expression.constant(), c.constant);
    }
}

TEST(Expression, ReducedKeepsOneTermPerVariableAndDropsCancelledOnes)
{
    const Variable x("x");
    const Variable y("y");
    const Expression reduced = (x + 2 * y - x + y + 7).reduced();
    ASSERT_EQ(reduced.terms().size(), 1u);
    EXPECT_TRUE(reduced.terms()[0].variable().isSameAs(y));
    EXPECT_DOUBLE_EQ(reduced.terms()[0].coefficient(), 3);
    EXPECT_DOUBLE_EQ(reduced.constant(), 7);
}

TEST(Variable, CopiesShareIdentityNameAndValue)
{
    Variable x("width");
    Variable copy = x;
    copy.setValue(12.5);
    EXPECT_DOUBLE_EQ(x.value(), 12.5);
    EXPECT_TRUE(copy.isSameAs(x));
    EXPECT_FALSE(Variable("width").isSameAs(x));
    EXPECT_EQ(copy.name(), "width");
    EXPECT_DOUBLE_EQ(Variable().value(), 0.0);
}

TEST(Constraint, RelationsMoveEverythingToTheLeftSide)
{
    const Variable x("x");
    const Variable y("y");
    struct Case {
        const char* text;
        Constraint constraint;
        RelationalOperator op;
    };
    const Case cases[] = {
        { "x + 2 <= y", x + 2 <= y, RelationalOperator::Le },
        { "x + 2 >= y", x + 2 >= y, RelationalOperator::Ge },
        { "x + 2 == y", x + 2 == y, RelationalOperator::Eq },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.constraint.op(), c.op);
        EXPECT_DOUBLE_EQ(coefficientOf(c.constraint.expression(), x), 1);
        EXPECT_DOUBLE_EQ(coefficientOf(c.constraint.expression(), y), -1);
        EXPECT_DOUBLE_EQ(c.constraint.expression().constant(), 2);
        EXPECT_TRUE(c.constraint.isRequired());
    }
}

TEST(Constraint, StrengthMakesANewConstraintAndCopiesKeepIdentity)
{
    const Variable x("x");
    const Constraint required = x == 10;
    const Constraint weak = required | strength::weak;
    const Constraint copy = required;

    EXPECT_TRUE(copy.isSameAs(required));
    EXPECT_FALSE(weak.isSameAs(required));
    EXPECT_FALSE((x == 10).isSameAs(required));
    EXPECT_DOUBLE_EQ(weak.strength(), strength::weak);
    EXPECT_FALSE(weak.isRequired());
    EXPECT_TRUE(required.isRequired());
    EXPECT_DOUBLE_EQ((strength::strong | (x >= 1)).strength(), strength::strong);
    EXPECT_DOUBLE_EQ(((x == 1) | 5e12).strength(), strength::required);
}

TEST(Constraint, StatesTheSameRelationOnlyForTheSameTermsConstantOperatorAndStrength)
{
    const Variable x("x");
    const Variable y("y");
    const Variable namesake("x");
    const Constraint original = (2 * x + y == 10) | strength::strong;
    struct Case {
        const char* text;
        Constraint other;
        bool same;
    };
    const Case cases[] = {
        { "built again", (2 * x + y == 10) | strength::strong, true },
        { "terms in another order", (y + x * 2 - 10 == 0) | strength::strong, true },
        { "another constant", (2 * x + y == 11) | strength::strong, false },
        { "another coefficient", (3 * x + y == 10) | strength::strong, false },
        { "another variable of the same name", (2 * namesake + y == 10) | strength::strong, false },
        { "another operator", (2 * x + y >= 10) | strength::strong, false },
        { "another strength", (2 * x + y == 10) | strength::weak, false },
        { "a term fewer", (2 * x == 10) | strength::strong, false },
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(original.statesSameRelationAs(testCase.other), testCase.same) << testCase.text;
}
