#include "Foundation/NSIndexPath.h"
#include "Foundation/RunLoop.h"
#include "UIKit/Graphics/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A list whose shape the test sets: rows per section and, optionally, the
// heights, titles and footer views it answers. It counts what it is asked.
class FakeList : public UITableViewDataSource, public UITableViewDelegate {
public:
    std::vector<long> rowsPerSection { 2, 3 };
    std::optional<CGFloat> rowHeight;
    std::optional<CGFloat> headerHeight;
    std::map<long, CGFloat> footerHeights;
    std::map<long, std::string> headerTitles;
    std::map<long, std::shared_ptr<UIView>> footerViews;
    int cellRequests = 0;
    std::vector<std::pair<long, long>> selections;
    std::function<void(UITableView&, const std::shared_ptr<NSIndexPath>&)> onSelect;

    long numberOfSectionsInTableView(UITableView&) override { return static_cast<long>(rowsPerSection.size()); }
    long tableViewNumberOfRowsInSection(UITableView&, long section) override { return rowsPerSection[section]; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&, const std::shared_ptr<NSIndexPath>&) override
    {
        ++cellRequests;
        return make<UITableViewCell>();
    }
    std::optional<std::string> tableViewTitleForHeaderInSection(UITableView&, long section) override
    {
        auto title = headerTitles.find(section);
        return title == headerTitles.end() ? std::nullopt : std::optional<std::string>(title->second);
    }
    CGFloat tableViewHeightForRowAtIndexPath(UITableView&, const std::shared_ptr<NSIndexPath>&) override
    {
        return rowHeight.value_or(UITableViewAutomaticDimension);
    }
    CGFloat tableViewHeightForHeaderInSection(UITableView&, long) override { return headerHeight.value_or(UITableViewAutomaticDimension); }
    CGFloat tableViewHeightForFooterInSection(UITableView&, long section) override
    {
        auto height = footerHeights.find(section);
        return height == footerHeights.end() ? UITableViewAutomaticDimension : height->second;
    }
    std::shared_ptr<UIView> tableViewViewForFooterInSection(UITableView&, long section) override
    {
        auto view = footerViews.find(section);
        return view == footerViews.end() ? nullptr : view->second;
    }
    void tableViewDidSelectRowAtIndexPath(UITableView& table, const std::shared_ptr<NSIndexPath>& indexPath) override
    {
        selections.emplace_back(indexPath->section(), indexPath->row());
        if (onSelect)
            onSelect(table, indexPath);
    }
};

std::shared_ptr<NSIndexPath> path(long row, long section)
{
    return NSIndexPath::indexPathForRowInSection(row, section);
}

struct TableFixture : testing::Test {
    std::shared_ptr<UIWindow> window = make<UIWindow>(CGRectMake(0, 0, 400, 600));
    std::shared_ptr<FakeList> list = make<FakeList>();
    std::shared_ptr<UITableView> table;

    void SetUp() override
    {
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock();
        window->setHidden(false);
    }
    void TearDown() override { RunLoop::main().reset(); }

    void show(UITableViewStyle style = UITableViewStyle::InsetGrouped)
    {
        table = make<UITableView>(CGRectMake(0, 0, 400, 600), style);
        table->setDataSource(list);
        table->setDelegate(list);
        window->addSubview(table);
        table->layoutIfNeeded();
    }

    CGRect frameInTable(const std::shared_ptr<UIView>& view) const { return view->convertRectToView(view->bounds(), table.get()); }

    void tap(CGPoint point)
    {
        window->touchBegan(point, RunLoop::main().now());
        window->touchEnded(point, RunLoop::main().now());
        table->layoutIfNeeded();
    }
};

TEST_F(TableFixture, SectionsStackHeaderRowsAndFooterFromTheDelegatesAnswers)
{
    list->rowHeight = 50;
    list->headerHeight = 32;
    list->footerHeights = { { 0, 12 } };
    auto footer = make<UIView>();
    list->footerViews = { { 1, footer } };
    show();
    table->setSectionFooterHeight(20);
    table->layoutIfNeeded();

    // Section 0: header 0–32, rows 32–132, footer 12 (delegate). Section 1:
    // header 144–176, rows 176–326, footer 20 (the table's own height).
    EXPECT_EQ(frameInTable(table->cellForRowAtIndexPath(path(0, 0))), CGRectMake(20, 32, 360, 50));
    EXPECT_EQ(frameInTable(table->cellForRowAtIndexPath(path(1, 0))), CGRectMake(20, 82, 360, 50));
    EXPECT_EQ(frameInTable(table->cellForRowAtIndexPath(path(0, 1))), CGRectMake(20, 176, 360, 50));
    EXPECT_EQ(frameInTable(table->cellForRowAtIndexPath(path(2, 1))), CGRectMake(20, 276, 360, 50));
    EXPECT_EQ(table->rectForRowAtIndexPath(path(2, 1)), CGRectMake(20, 276, 360, 50));
    EXPECT_EQ(frameInTable(footer), CGRectMake(0, 326, 400, 20));
    EXPECT_EQ(table->footerViewForSection(0), nullptr);
    EXPECT_EQ(table->contentSize().height, 346);
}

TEST_F(TableFixture, UnansweredHeightsAreTheTablesOwn)
{
    show(UITableViewStyle::Grouped);
    table->setRowHeight(60);
    table->setSectionHeaderHeight(10);
    table->setSectionFooterHeight(5);
    table->layoutIfNeeded();
    // Grouped rows span the whole width: no card inset.
    EXPECT_EQ(table->rectForRowAtIndexPath(path(0, 0)), CGRectMake(0, 10, 400, 60));
    EXPECT_EQ(table->rectForRowAtIndexPath(path(0, 1)), CGRectMake(0, 10 + 120 + 5 + 10, 400, 60));
    EXPECT_EQ(table->contentSize().height, 2 * 15 + 5 * 60);
    // The platform's row height when nothing is set.
    EXPECT_EQ(make<UITableView>(CGRectZero, UITableViewStyle::Plain)->rowHeight(), 44);
}

TEST_F(TableFixture, InsetGroupedSectionsSitOnRoundedCardsWithHairlinesBetweenRows)
{
    list->rowHeight = 50;
    show();
    auto card = table->cellForRowAtIndexPath(path(0, 1))->superview();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->frame().origin.x, UITableView::insetGroupedMargin);
    EXPECT_EQ(card->frame().size, (CGSize { 360, 150 }));
    EXPECT_EQ(card->layer()->cornerRadius(), 10);
    EXPECT_TRUE(card->clipsToBounds());
    EXPECT_EQ(card->backgroundColor(), UIColor::secondarySystemGroupedBackgroundColor());

    std::vector<CGRect> separators;
    for (const auto& view : card->subviews()) {
        if (!std::dynamic_pointer_cast<UITableViewCell>(view))
            separators.push_back(view->frame());
    }
    ASSERT_EQ(separators.size(), 2u);
    EXPECT_EQ(separators[0].origin.x, 16);
    EXPECT_EQ(separators[0].size.width, 344);
    EXPECT_LE(separators[0].size.height, 1);
    EXPECT_EQ(separators[0].origin.y + separators[0].size.height, 50);
}

TEST_F(TableFixture, AHeaderTitleIsDrawnOnlyWhenItHasText)
{
    list->headerTitles = { { 0, "" }, { 1, "Styles" } };
    show();
    EXPECT_EQ(table->headerViewForSection(0), nullptr);
    auto label = std::dynamic_pointer_cast<UILabel>(table->headerViewForSection(1));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Styles");
    EXPECT_EQ(label->textColor(), UIColor::secondaryLabelColor());
    CGRect frame = frameInTable(label);
    EXPECT_LE(frame.origin.y + frame.size.height, table->rectForRowAtIndexPath(path(0, 1)).origin.y);
    EXPECT_GE(frame.origin.y, table->rectForHeaderInSection(1).origin.y);
}

TEST_F(TableFixture, EachAccessoryTypeShowsThePlatformsSymbols)
{
    struct Case {
        UITableViewCellAccessoryType type;
        std::vector<std::string> symbols;
    };
    const Case cases[] = {
        { UITableViewCellAccessoryType::None, {} },
        { UITableViewCellAccessoryType::DisclosureIndicator, { "chevron.right" } },
        { UITableViewCellAccessoryType::DetailDisclosureButton, { "info.circle", "chevron.right" } },
        { UITableViewCellAccessoryType::Checkmark, { "checkmark" } },
        { UITableViewCellAccessoryType::DetailButton, { "info.circle" } },
    };
    for (const auto& testCase : cases) {
        auto cell = make<UITableViewCell>();
        cell->setFrame(CGRectMake(0, 0, 300, 50));
        cell->setAccessoryType(testCase.type);
        cell->layoutIfNeeded();
        const auto& images = cell->accessoryImageViews();
        ASSERT_EQ(images.size(), testCase.symbols.size());
        for (size_t i = 0; i < images.size(); ++i) {
            auto expected = UIImage::systemImageNamed(testCase.symbols[i]);
            ASSERT_TRUE(images[i]->image());
            EXPECT_TRUE(images[i]->image()->isSymbolImage());
            EXPECT_EQ(images[i]->image()->CGImage() != nullptr, expected->CGImage() != nullptr);
            EXPECT_EQ(images[i]->superview(), cell);
        }
        if (images.empty()) {
            EXPECT_EQ(cell->contentView()->frame().size.width, 300);
            continue;
        }
        CGRect last = images.back()->frame();
        EXPECT_EQ(last.origin.x + last.size.width, 300 - 16);
        EXPECT_NEAR(last.origin.y + last.size.height / 2, 25, 0.5);
        EXPECT_LE(cell->contentView()->frame().size.width, images.front()->frame().origin.x);
    }
    auto chevron = make<UITableViewCell>();
    chevron->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_EQ(chevron->accessoryImageViews()[0]->tintColor(), UIColor::tertiaryLabelColor());
}

TEST_F(TableFixture, ATapHighlightsTheRowThenSelectsItOnceOnLift)
{
    list->rowHeight = 50;
    show();
    auto cell = table->cellForRowAtIndexPath(path(1, 0));
    CGPoint inRow { 100, 28 + 50 + 25 };
    window->touchBegan(inRow, RunLoop::main().now());
    RunLoop::main().advance(0.2);
    EXPECT_TRUE(cell->isHighlighted());
    EXPECT_EQ(cell->selectedBackgroundView()->alpha(), 1);
    EXPECT_TRUE(list->selections.empty());
    window->touchEnded(inRow, RunLoop::main().now());
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_TRUE(cell->isSelected());
    EXPECT_EQ(list->selections, (std::vector<std::pair<long, long>> { { 0, 1 } }));
    ASSERT_TRUE(table->indexPathForSelectedRow());
    EXPECT_TRUE(table->indexPathForSelectedRow()->isEqual(*path(1, 0)));
}

TEST_F(TableFixture, ATapOnViewsThatTakeNoTouchesStillSelectsTheRowButOffTheRowsNothing)
{
    list->rowHeight = 50;
    show();
    auto cell = table->cellForRowAtIndexPath(path(0, 0));
    auto label = make<UIView>(cell->bounds());
    label->setUserInteractionEnabled(false);
    cell->contentView()->addSubview(label);
    tap({ 60, 28 + 10 });
    tap({ 10, 28 + 10 }); // left of the card
    tap({ 100, 10 }); // in the header
    EXPECT_EQ(list->selections, (std::vector<std::pair<long, long>> { { 0, 0 } }));
}

TEST_F(TableFixture, ADragOffTheRowCancelsTheSelection)
{
    list->rowHeight = 50;
    show();
    auto cell = table->cellForRowAtIndexPath(path(0, 0));
    window->touchBegan({ 100, 40 }, 0);
    window->touchEnded({ 100, 40 }, 0); // reaches the row late, then lifts
    list->selections.clear();
    table->deselectRowAtIndexPath(path(0, 0), false);
    window->touchBegan({ 100, 40 }, RunLoop::main().now());
    RunLoop::main().advance(0.2);
    window->touchMoved({ 100, 105 }, RunLoop::main().now());
    window->touchEnded({ 100, 105 }, RunLoop::main().now());
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_TRUE(list->selections.empty());
}

TEST_F(TableFixture, AnAnimatedDeselectFadesTheHighlightOut)
{
    list->rowHeight = 50;
    list->onSelect = [](UITableView& table, const std::shared_ptr<NSIndexPath>& indexPath) { table.deselectRowAtIndexPath(indexPath, true); };
    show();
    auto cell = table->cellForRowAtIndexPath(path(0, 0));
    auto background = cell->selectedBackgroundView();
    tap({ 100, 40 });
    EXPECT_FALSE(cell->isSelected());
    EXPECT_FALSE(table->indexPathForSelectedRow());
    RunLoop::main().advance(0.1);
    CGFloat midway = background->layer()->presentationValues(RunLoop::main().now()).opacity;
    EXPECT_GT(midway, 0.2);
    EXPECT_LT(midway, 1);
    RunLoop::main().advance(0.5);
    EXPECT_EQ(background->layer()->presentationValues(RunLoop::main().now()).opacity, 0);

    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setHighlighted(true);
    EXPECT_EQ(background->alpha(), 0);
}

TEST_F(TableFixture, ReloadDataAsksTheDataSourceAgainAndForgetsTheSelection)
{
    show();
    EXPECT_EQ(list->cellRequests, 5);
    auto before = table->cellForRowAtIndexPath(path(0, 0));
    table->selectRowAtIndexPath(path(0, 0));
    list->rowsPerSection = { 1 };
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(list->cellRequests, 6);
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_NE(table->cellForRowAtIndexPath(path(0, 0)), before);
    EXPECT_FALSE(before->superview());
    EXPECT_EQ(table->cellForRowAtIndexPath(path(1, 0)), nullptr);
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(TableFixture, ALongListLoadsOnlyTheRowsInViewAndScrolls)
{
    list->rowsPerSection = { 100 };
    list->rowHeight = 50;
    list->headerHeight = 0;
    list->footerHeights = { { 0, 0 } };
    show();
    EXPECT_EQ(table->contentSize().height, 5000);
    EXPECT_EQ(list->cellRequests, 12);
    EXPECT_EQ(table->cellForRowAtIndexPath(path(20, 0)), nullptr);

    window->touchBegan({ 200, 500 }, RunLoop::main().now());
    for (int step = 1; step <= 4; ++step) {
        RunLoop::main().advance(0.016);
        window->touchMoved({ 200, 500 - 100.0 * step }, RunLoop::main().now());
    }
    window->touchEnded({ 200, 100 }, RunLoop::main().now());
    table->layoutIfNeeded();
    EXPECT_EQ(table->contentOffset().y, 400);
    EXPECT_TRUE(list->selections.empty());
    EXPECT_EQ(table->cellForRowAtIndexPath(path(0, 0)), nullptr);
    auto row19 = table->cellForRowAtIndexPath(path(19, 0));
    ASSERT_TRUE(row19);
    EXPECT_EQ(row19->convertRectToView(row19->bounds(), window.get()).origin.y, 950 - 400);
    EXPECT_EQ(table->cellForRowAtIndexPath(path(20, 0)), nullptr);

    table->setContentOffset({ 0, 4400 });
    table->layoutIfNeeded();
    EXPECT_TRUE(table->cellForRowAtIndexPath(path(99, 0)));
    EXPECT_EQ(table->visibleCells().size(), 12u);
}

TEST_F(TableFixture, AContentInsetIsRoomTheOffsetMayRestIn)
{
    list->rowsPerSection = { 100 };
    show();
    table->setContentInset({ 40, 0, 0, 0 });
    window->touchBegan({ 200, 100 }, RunLoop::main().now());
    for (int step = 1; step <= 4; ++step) {
        RunLoop::main().advance(0.016);
        window->touchMoved({ 200, 100 + 50.0 * step }, RunLoop::main().now());
    }
    window->touchEnded({ 200, 300 }, RunLoop::main().now());
    RunLoop::main().advance(0.5);
    // 40 points into the inset, then half of the 160 past it; it settles at the inset.
    EXPECT_EQ(table->layer()->presentationValues(RunLoop::main().now()).bounds.origin.y, -40);
}

TEST_F(TableFixture, AMissingDataSourceOrCellLeavesTheTableUsable)
{
    auto empty = make<UITableView>(CGRectMake(0, 0, 300, 300), UITableViewStyle::InsetGrouped);
    window->addSubview(empty);
    empty->layoutIfNeeded();
    EXPECT_EQ(empty->numberOfSections(), 0);
    EXPECT_EQ(empty->contentSize().height, 0);
    EXPECT_EQ(empty->rectForRowAtIndexPath(path(0, 0)), CGRectZero);

    table = make<UITableView>(CGRectMake(0, 0, 400, 600), UITableViewStyle::Plain);
    {
        auto gone = make<FakeList>();
        table->setDataSource(gone);
    }
    window->addSubview(table);
    table->layoutIfNeeded();
    EXPECT_EQ(table->numberOfSections(), 0);
}

} // namespace
