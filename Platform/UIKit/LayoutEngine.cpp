#include "UIKit/LayoutEngine.h"

#include "UIKit/Cassowary/Errors.h"
#include "UIKit/Cassowary/Solver.h"
#include "UIKit/LayoutEngineState.h"
#include "UIKit/UILayoutGuide.h"
#include "UIKit/UIView.h"

#include <cmath>
#include <iostream>
#include <unordered_map>

using cassowary::Constraint;
using cassowary::Expression;
using cassowary::RelationalOperator;

namespace {

bool isHorizontalPosition(NSLayoutAttribute attribute)
{
    switch (attribute) {
    case NSLayoutAttribute::Left:
    case NSLayoutAttribute::Right:
    case NSLayoutAttribute::Leading:
    case NSLayoutAttribute::Trailing:
    case NSLayoutAttribute::CenterX:
        return true;
    default:
        return false;
    }
}

bool isVerticalPosition(NSLayoutAttribute attribute)
{
    return attribute == NSLayoutAttribute::Top || attribute == NSLayoutAttribute::Bottom || attribute == NSLayoutAttribute::CenterY;
}

RelationalOperator operatorFor(NSLayoutRelation relation)
{
    switch (relation) {
    case NSLayoutRelation::LessThanOrEqual:
        return RelationalOperator::Le;
    case NSLayoutRelation::GreaterThanOrEqual:
        return RelationalOperator::Ge;
    case NSLayoutRelation::Equal:
        break;
    }
    return RelationalOperator::Eq;
}

UILayoutItem* layoutItemOf(const std::shared_ptr<NSObject>& object)
{
    return dynamic_cast<UILayoutItem*>(object.get());
}

// The chain of coordinate spaces above an item, ending with "none" (above the roots).
std::vector<UIView*> containerChain(const UILayoutItem& item)
{
    std::vector<UIView*> chain;
    for (UIView* container = item.layoutContainer(); container; container = container->layoutContainer())
        chain.push_back(container);
    chain.push_back(nullptr);
    return chain;
}

UIView* commonSpace(const UILayoutItem& first, const UILayoutItem* second)
{
    auto firstChain = containerChain(first);
    if (!second)
        return firstChain.front();
    auto secondChain = containerChain(*second);
    for (UIView* space : firstChain) {
        if (std::find(secondChain.begin(), secondChain.end(), space) != secondChain.end())
            return space;
    }
    return nullptr;
}

} // namespace

struct LayoutEngine::Implementation {
    cassowary::Solver solver;
    std::unordered_map<const NSLayoutConstraint*, Constraint> installed;
    bool dirty = false;

    LayoutItemState& stateOf(UILayoutItem& item)
    {
        if (!item.layoutState()) {
            auto state = std::make_unique<LayoutItemState>();
            item.setLayoutState(std::move(state));
            refreshAuxiliary(item);
        }
        return *item.layoutState();
    }

    Expression localExpression(UILayoutItem& item, NSLayoutAttribute attribute)
    {
        auto& state = stateOf(item);
        switch (attribute) {
        case NSLayoutAttribute::Left:
        case NSLayoutAttribute::Leading:
            return state.minX;
        case NSLayoutAttribute::Right:
        case NSLayoutAttribute::Trailing:
            return Expression(state.minX) + Expression(state.width);
        case NSLayoutAttribute::CenterX:
            return Expression(state.minX) + Expression(state.width) * 0.5;
        case NSLayoutAttribute::Width:
            return state.width;
        case NSLayoutAttribute::Top:
            return state.minY;
        case NSLayoutAttribute::Bottom:
            return Expression(state.minY) + Expression(state.height);
        case NSLayoutAttribute::CenterY:
            return Expression(state.minY) + Expression(state.height) * 0.5;
        case NSLayoutAttribute::Height:
            return state.height;
        case NSLayoutAttribute::NotAnAttribute:
            break;
        }
        return Expression(0.0);
    }

    // The attribute measured in the space's coordinates: positions add the
    // origins of the containers between the item and the space.
    Expression expressionIn(UILayoutItem& item, NSLayoutAttribute attribute, UIView* space)
    {
        Expression expression = localExpression(item, attribute);
        bool horizontal = isHorizontalPosition(attribute);
        if (!horizontal && !isVerticalPosition(attribute))
            return expression;
        for (UIView* container = item.layoutContainer(); container && container != space; container = container->layoutContainer()) {
            auto& state = stateOf(*container);
            expression = expression + Expression(horizontal ? state.minX : state.minY);
        }
        return expression;
    }

    std::optional<Constraint> build(const NSLayoutConstraint& constraint)
    {
        UILayoutItem* first = layoutItemOf(constraint.firstItem());
        UILayoutItem* second = layoutItemOf(constraint.secondItem());
        if (!first)
            return std::nullopt;
        UIView* space = commonSpace(*first, second);
        Expression left = expressionIn(*first, constraint.firstAttribute(), space);
        Expression right = Expression(constraint.constant());
        if (second)
            right = expressionIn(*second, constraint.secondAttribute(), space) * constraint.multiplier() + right;
        double strength = cassowary::strength::fromPriority(constraint.priority());
        return Constraint(left - right, operatorFor(constraint.relation()), strength);
    }

    bool add(const Constraint& constraint)
    {
        try {
            solver.addConstraint(constraint);
            dirty = true;
            return true;
        } catch (const cassowary::Error&) {
            return false;
        }
    }

    void remove(const Constraint& constraint)
    {
        if (solver.hasConstraint(constraint)) {
            solver.removeConstraint(constraint);
            dirty = true;
        }
    }

    void pinToGeometry(std::vector<Constraint>& auxiliary, const LayoutItemState& state, const UIView& view)
    {
        CGRect bounds = view.bounds();
        CGPoint center = view.center();
        CGPoint anchor = view.layer()->anchorPoint();
        CGFloat x = center.x - anchor.x * bounds.size.width;
        CGFloat y = center.y - anchor.y * bounds.size.height;
        auxiliary.emplace_back(Expression(state.minX) - Expression(x), RelationalOperator::Eq);
        auxiliary.emplace_back(Expression(state.minY) - Expression(y), RelationalOperator::Eq);
        auxiliary.emplace_back(Expression(state.width) - Expression(bounds.size.width), RelationalOperator::Eq);
        auxiliary.emplace_back(Expression(state.height) - Expression(bounds.size.height), RelationalOperator::Eq);
    }

    void hugIntrinsicSize(std::vector<Constraint>& auxiliary, const LayoutItemState& state, const UIView& view)
    {
        CGSize intrinsic = view.intrinsicContentSize();
        auto hug = [&auxiliary](const cassowary::Variable& variable, CGFloat size, UILayoutPriority hugging, UILayoutPriority resistance) {
            if (size < 0)
                return;
            auxiliary.emplace_back(Expression(variable) - Expression(size), RelationalOperator::Le,
                cassowary::strength::fromPriority(hugging));
            auxiliary.emplace_back(Expression(variable) - Expression(size), RelationalOperator::Ge,
                cassowary::strength::fromPriority(resistance));
        };
        hug(state.width, intrinsic.width, view.contentHuggingPriorityForAxis(UILayoutConstraintAxis::Horizontal),
            view.contentCompressionResistancePriorityForAxis(UILayoutConstraintAxis::Horizontal));
        hug(state.height, intrinsic.height, view.contentHuggingPriorityForAxis(UILayoutConstraintAxis::Vertical),
            view.contentCompressionResistancePriorityForAxis(UILayoutConstraintAxis::Vertical));
    }

    void tieGuide(std::vector<Constraint>& auxiliary, const LayoutItemState& state, UILayoutGuide& guide)
    {
        auto owner = guide.owningView();
        if (!owner || guide.kind() == UILayoutGuide::Kind::Plain)
            return;
        auto& ownerState = stateOf(*owner);
        auto equal = [&auxiliary](const Expression& expression) { auxiliary.emplace_back(expression, RelationalOperator::Eq); };
        switch (guide.kind()) {
        case UILayoutGuide::Kind::SafeArea: {
            UIEdgeInsets insets = owner->safeAreaInsets();
            equal(Expression(state.minX) - Expression(insets.left));
            equal(Expression(state.minY) - Expression(insets.top));
            equal(Expression(state.width) - Expression(ownerState.width) + Expression(insets.left + insets.right));
            equal(Expression(state.height) - Expression(ownerState.height) + Expression(insets.top + insets.bottom));
            break;
        }
        case UILayoutGuide::Kind::ScrollContent:
            equal(Expression(state.minX));
            equal(Expression(state.minY));
            break;
        case UILayoutGuide::Kind::ScrollFrame:
            equal(Expression(state.minX));
            equal(Expression(state.minY));
            equal(Expression(state.width) - Expression(ownerState.width));
            equal(Expression(state.height) - Expression(ownerState.height));
            break;
        case UILayoutGuide::Kind::Plain:
            break;
        }
    }

    void clearAuxiliary(LayoutItemState& state)
    {
        for (const auto& constraint : state.auxiliary)
            remove(constraint);
        state.auxiliary.clear();
    }

    std::vector<Constraint> auxiliaryFor(UILayoutItem& item)
    {
        std::vector<Constraint> auxiliary;
        if (auto* view = dynamic_cast<UIView*>(&item)) {
            if (view->translatesAutoresizingMaskIntoConstraints())
                pinToGeometry(auxiliary, stateOf(item), *view);
            else
                hugIntrinsicSize(auxiliary, stateOf(item), *view);
        } else if (auto* guide = dynamic_cast<UILayoutGuide*>(&item)) {
            tieGuide(auxiliary, stateOf(item), *guide);
        }
        return auxiliary;
    }

    // Views are told of their frames far more often than the frames change;
    // re-adding the same constraints would pivot the whole tableau each time.
    void refreshAuxiliary(UILayoutItem& item)
    {
        auto auxiliary = auxiliaryFor(item);
        auto& state = *item.layoutState();
        bool unchanged = std::equal(auxiliary.begin(), auxiliary.end(), state.auxiliary.begin(), state.auxiliary.end(),
            [](const Constraint& fresh, const Constraint& installed) { return fresh.statesSameRelationAs(installed); });
        if (unchanged)
            return;
        clearAuxiliary(state);
        state.auxiliary = std::move(auxiliary);
        std::erase_if(state.auxiliary, [this](const Constraint& constraint) { return !add(constraint); });
    }
};

LayoutEngine& LayoutEngine::shared()
{
    static LayoutEngine engine;
    return engine;
}

LayoutEngine::LayoutEngine()
    : m_implementation(std::make_unique<Implementation>())
{
}

LayoutEngine::~LayoutEngine() = default;

bool LayoutEngine::install(NSLayoutConstraint& constraint)
{
    auto built = m_implementation->build(constraint);
    if (!built)
        return false;
    if (!m_implementation->add(*built)) {
        std::cerr << "Unable to simultaneously satisfy constraints; breaking " << constraint.description() << "\n";
        return false;
    }
    m_implementation->installed.insert_or_assign(&constraint, *built);
    return true;
}

void LayoutEngine::uninstall(NSLayoutConstraint& constraint)
{
    auto found = m_implementation->installed.find(&constraint);
    if (found == m_implementation->installed.end())
        return;
    m_implementation->remove(found->second);
    m_implementation->installed.erase(found);
}

void LayoutEngine::constraintChanged(NSLayoutConstraint& constraint)
{
    if (!m_implementation->installed.count(&constraint))
        return;
    uninstall(constraint);
    install(constraint);
}

void LayoutEngine::itemChanged(UILayoutItem& item)
{
    if (item.layoutState())
        m_implementation->refreshAuxiliary(item);
}

void LayoutEngine::forget(UILayoutItem& item)
{
    if (auto* state = item.layoutState())
        m_implementation->clearAuxiliary(*state);
    item.setLayoutState(nullptr);
}

bool LayoutEngine::knows(const UILayoutItem& item) const
{
    return item.layoutState() != nullptr;
}

void LayoutEngine::solveIfNeeded()
{
    if (!m_implementation->dirty)
        return;
    m_implementation->solver.updateVariables();
    m_implementation->dirty = false;
}

bool LayoutEngine::isDirty() const
{
    return m_implementation->dirty;
}

// The solver's arithmetic leaves a whole 390 as 390.00000000000006;
// snapping to a fine binary grid (far finer than any pixel) removes that.
static CGFloat snapped(double value)
{
    constexpr double grid = 1 << 20;
    return std::round(value * grid) / grid;
}

CGRect LayoutEngine::solvedFrame(const UILayoutItem& item) const
{
    auto* state = item.layoutState();
    if (!state)
        return CGRectZero;
    return CGRectMake(snapped(state->minX.value()), snapped(state->minY.value()), snapped(state->width.value()), snapped(state->height.value()));
}
