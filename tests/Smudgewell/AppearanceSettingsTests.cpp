#include "Foundation/NSIndexPath.h"
#include "Foundation/NSUserDefaults.h"
#include "Smudgewell/AppearanceSettingsViewController.h"
#include "Smudgewell/ViewController.h"
#include "Support/HeadlessHarness.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<NSIndexPath> row(long index)
{
    return NSIndexPath::indexPathForRowInSection(index, 0);
}

// The page at the root of a sheet presented over the editor, as the
// settings list pushes it.
struct AppearancePage : testing::Test {
    HeadlessHarness harness { HeadlessHarness::phone() };
    std::shared_ptr<AppearanceSettingsViewController> page;
    std::shared_ptr<UINavigationController> sheet;

    void SetUp() override
    {
        harness.launch();
        page = make<AppearanceSettingsViewController>();
        sheet = make<UINavigationController>(page);
        harness.editor()->presentViewController(sheet, false, nullptr);
        harness.advance(1);
    }

    std::vector<UITableViewCellAccessoryType> accessories()
    {
        std::vector<UITableViewCellAccessoryType> types;
        for (long index = 0; index < 3; ++index)
            types.push_back(page->tableView->cellForRowAtIndexPath(row(index))->accessoryType());
        return types;
    }

    void tapRow(long index)
    {
        CGRect frame = HeadlessHarness::frameInWindow(*page->tableView->cellForRowAtIndexPath(row(index)));
        harness.tap({ CGRectGetMidX(frame), CGRectGetMidY(frame) });
        harness.advance(0.5);
    }

    long stored() { return NSUserDefaults::standardUserDefaults()->integerForKey("userInterfaceStyle"); }
};

using Accessories = std::vector<UITableViewCellAccessoryType>;
constexpr auto None = UITableViewCellAccessoryType::None;
constexpr auto Check = UITableViewCellAccessoryType::Checkmark;

TEST_F(AppearancePage, ShowsThreeStylesWithTheCheckmarkOnTheRegisteredDark)
{
    EXPECT_EQ(page->navigationItem()->title(), "Appearance");
    EXPECT_EQ(page->view()->backgroundColor(), UIColor::systemGray6Color());
    EXPECT_EQ(page->tableView->style(), UITableViewStyle::InsetGrouped);
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 3);
    const char* titles[] = { "Automatic", "Light Mode", "Dark Mode" };
    for (long index = 0; index < 3; ++index) {
        auto cell = page->tableView->cellForRowAtIndexPath(row(index));
        ASSERT_TRUE(cell);
        auto title = std::dynamic_pointer_cast<UIButton>(cell->contentView()->subviews().at(0));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->titleForState(UIControlStateNormal), titles[index]);
        EXPECT_FALSE(title->isUserInteractionEnabled());
        EXPECT_EQ(title->frame().origin.x, 16);
        EXPECT_EQ(title->frame().size.width, cell->frame().size.width - 32);
    }
    EXPECT_EQ(accessories(), (Accessories { None, None, Check }));
    // The stored value decides, not what the window shows.
    EXPECT_EQ(harness.window()->overrideUserInterfaceStyle(), UIUserInterfaceStyle::unspecified);
}

TEST_F(AppearancePage, HeaderRowsAndFooterHaveTheirHeightsAndTheListItsWidth)
{
    auto table = page->tableView;
    EXPECT_EQ(table->headerViewForSection(0), nullptr); // an empty title draws nothing
    EXPECT_EQ(table->rectForHeaderInSection(0).size.height, 32);
    for (long index = 0; index < 3; ++index)
        EXPECT_EQ(table->rectForRowAtIndexPath(row(index)), CGRectMake(20, 32 + 50 * index, table->bounds().size.width - 40, 50));
    EXPECT_EQ(table->rectForFooterInSection(0).size.height, 50);
    EXPECT_EQ(table->contentSize().height, 32 + 150 + 50);
    // 8 points in from each side of the page, below the bar.
    CGRect frame = table->frame();
    EXPECT_EQ(frame.origin.x, 8);
    EXPECT_EQ(frame.size.width, page->view()->bounds().size.width - 16);
    EXPECT_EQ(frame.origin.y, page->view()->safeAreaInsets().top);
}

TEST_F(AppearancePage, ChoosingAStyleStoresItMovesTheCheckmarkAndRestylesTheWindow)
{
    auto window = harness.window();
    tapRow(1);
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(window->overrideUserInterfaceStyle(), UIUserInterfaceStyle::light);
    EXPECT_EQ(harness.editor()->view()->traitCollection()->userInterfaceStyle(), UIUserInterfaceStyle::light);
    EXPECT_EQ(accessories(), (Accessories { None, Check, None }));
    EXPECT_FALSE(page->tableView->indexPathForSelectedRow());

    tapRow(2);
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(page->view()->traitCollection()->userInterfaceStyle(), UIUserInterfaceStyle::dark);
    tapRow(2); // the checked row again: same value, same style
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(window->overrideUserInterfaceStyle(), UIUserInterfaceStyle::dark);

    tapRow(0);
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(window->overrideUserInterfaceStyle(), UIUserInterfaceStyle::unspecified);
    EXPECT_EQ(accessories(), (Accessories { Check, None, None }));
}

TEST_F(AppearancePage, AReopenedPageShowsTheStoredChoice)
{
    tapRow(1);
    auto reopened = make<AppearanceSettingsViewController>();
    reopened->view()->setFrame(CGRectMake(0, 0, 390, 700));
    reopened->view()->layoutIfNeeded();
    EXPECT_EQ(reopened->tableView->cellForRowAtIndexPath(row(1))->accessoryType(), Check);
    EXPECT_EQ(reopened->tableView->cellForRowAtIndexPath(row(2))->accessoryType(), None);
}

TEST_F(AppearancePage, OutsideAWindowASelectionIsStoredButStylesNothing)
{
    auto loose = make<AppearanceSettingsViewController>();
    loose->view()->setFrame(CGRectMake(0, 0, 390, 700));
    loose->view()->layoutIfNeeded();
    loose->tableViewDidSelectRowAtIndexPath(*loose->tableView, row(1));
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(harness.window()->overrideUserInterfaceStyle(), UIUserInterfaceStyle::unspecified);
    // A stored value that names no row checks none.
    NSUserDefaults::standardUserDefaults()->setIntegerForKey(7, "userInterfaceStyle");
    loose->tableView->reloadData();
    loose->view()->layoutIfNeeded();
    for (long index = 0; index < 3; ++index)
        EXPECT_EQ(loose->tableView->cellForRowAtIndexPath(row(index))->accessoryType(), None);
}

// Counts the close button's action before running it.
class RecordingPage : public AppearanceSettingsViewController {
public:
    int dismissals = 0;
    void dismissVC() override
    {
        ++dismissals;
        AppearanceSettingsViewController::dismissVC();
    }
};

TEST(AppearancePageClose, TheCloseButtonClosesTheWholeSheet)
{
    HeadlessHarness harness { HeadlessHarness::phone() };
    harness.launch();
    auto page = make<RecordingPage>();
    auto sheet = make<UINavigationController>(page);
    harness.editor()->presentViewController(sheet, false, nullptr);
    harness.advance(1);

    auto items = page->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->systemItem(), UIBarButtonSystemItem::Close);
    EXPECT_EQ(items[0]->action(), "dismissVC");
    ASSERT_TRUE(items[0]->image());
    std::shared_ptr<UIButton> close;
    for (const auto& view : sheet->navigationBar()->subviews()) {
        if (auto button = std::dynamic_pointer_cast<UIButton>(view))
            close = button;
    }
    ASSERT_TRUE(close);
    CGRect frame = HeadlessHarness::frameInWindow(*close);
    harness.tap({ CGRectGetMidX(frame), CGRectGetMidY(frame) });
    EXPECT_EQ(page->dismissals, 1);
    harness.advance(1);
    EXPECT_EQ(harness.editor()->presentedViewController(), nullptr);
}

// Pushed onto the sheet above the settings list, the page closes the sheet,
// list and all.
TEST(AppearancePageClose, APushedPageClosesTheSheetBeneathIt)
{
    HeadlessHarness harness { HeadlessHarness::phone() };
    harness.launch();
    auto sheet = make<UINavigationController>(make<UIViewController>());
    harness.editor()->presentViewController(sheet, false, nullptr);
    harness.advance(1);
    auto page = make<AppearanceSettingsViewController>();
    sheet->pushViewController(page, false);
    harness.advance(1);
    page->dismissVC();
    harness.advance(1);
    EXPECT_EQ(harness.editor()->presentedViewController(), nullptr);
}

} // namespace
