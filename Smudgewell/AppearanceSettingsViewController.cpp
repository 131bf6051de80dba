#include "Smudgewell/AppearanceSettingsViewController.h"

#include "Foundation/NSIndexPath.h"
#include "Foundation/NSUserDefaults.h"
#include "Foundation/ObjCRuntime.h"
#include "UIKit/Graphics/UIFont.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UILayoutGuide.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationBarAppearance.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UIWindow.h"

namespace {

const std::string kInterfaceStyleKey = "userInterfaceStyle";
constexpr CGFloat kRowHeight = 50; // points
constexpr CGFloat kTableSideInset = 8; // points between the list and the page's sides
constexpr CGFloat kMaximumTableWidth = 650; // points: wider pages centre the list
constexpr CGFloat kTitleInset = 16; // points from the cell's sides to the row title
constexpr CGFloat kTitleFontSize = 17;

const RuntimeRegistration registration([] {
    ObjCRuntime::registerClass("AppearanceSettingsViewController",
        [](NSCoder* coder) { return make<AppearanceSettingsViewController>(coder); });
    ObjCRuntime::registerMethod<AppearanceSettingsViewController>("dismissVC",
        [](AppearanceSettingsViewController& page, const id&) { page.dismissVC(); });
});

// The row index, the stored value and the window's style are one number;
// any other row overrides nothing.
std::optional<UIUserInterfaceStyle> windowStyleForRow(long row)
{
    switch (row) {
    case 0: return UIUserInterfaceStyle::unspecified;
    case 1: return UIUserInterfaceStyle::light;
    case 2: return UIUserInterfaceStyle::dark;
    default: return std::nullopt;
    }
}

} // namespace

AppearanceSettingsViewController::AppearanceSettingsViewController(const std::string& nibName, std::shared_ptr<NSBundle> bundle)
    : UIViewController(nibName, std::move(bundle))
    , tableView(make<UITableView>(CGRectZero, UITableViewStyle::Plain))
{
}

AppearanceSettingsViewController::AppearanceSettingsViewController(NSCoder* coder)
    : UIViewController(coder)
    , tableView(make<UITableView>(CGRectZero, UITableViewStyle::Plain))
{
}

void AppearanceSettingsViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setupTableView();
    navigationItem()->setTitle("Appearance");
    view()->setBackgroundColor(UIColor::systemGray6Color());
    applyNavigationBarAppearance();
    setupCloseButton();
}

// A clear bar, so the page's grey runs up behind it; only inside a navigation controller.
void AppearanceSettingsViewController::applyNavigationBarAppearance()
{
    auto navigation = navigationController();
    if (!navigation)
        return;
    auto appearance = make<UINavigationBarAppearance>();
    appearance->setBackgroundColor(UIColor::clearColor());
    navigation->navigationBar()->setStandardAppearance(appearance);
    navigation->navigationBar()->setScrollEdgeAppearance(appearance);
}

void AppearanceSettingsViewController::setupCloseButton()
{
    auto close = make<UIBarButtonItem>(UIBarButtonSystemItem::Close, sharedAs<NSObject>(), "dismissVC");
    navigationItem()->setRightBarButtonItems({ close });
}

// Closes the whole sheet, the settings list beneath this page included.
void AppearanceSettingsViewController::dismissVC()
{
    dismissViewControllerAnimated(true, nullptr);
}

// An inset-grouped list on the page's grey, 8 points in from each side and
// at most 650 points wide, centred.
void AppearanceSettingsViewController::setupTableView()
{
    auto root = view();
    tableView = make<UITableView>(root->bounds(), UITableViewStyle::InsetGrouped);
    tableView->setDelegate(sharedAs<AppearanceSettingsViewController>());
    tableView->setDataSource(sharedAs<AppearanceSettingsViewController>());
    tableView->setSectionHeaderHeight(headerHeight);
    tableView->setSectionFooterHeight(footerHeight);
    tableView->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    tableView->setBackgroundColor(UIColor::clearColor());
    root->addSubview(tableView);
    tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto leading = tableView->leadingAnchor()->constraintEqualToAnchor(root->leadingAnchor(), kTableSideInset);
    auto trailing = tableView->trailingAnchor()->constraintEqualToAnchor(root->trailingAnchor(), -kTableSideInset);
    leading->setPriority(UILayoutPriorityDefaultHigh);
    trailing->setPriority(UILayoutPriorityDefaultHigh);
    NSLayoutConstraint::activateConstraints({
        tableView->bottomAnchor()->constraintEqualToAnchor(root->bottomAnchor()),
        tableView->topAnchor()->constraintEqualToAnchor(root->safeAreaLayoutGuide()->topAnchor(), 0),
        tableView->centerXAnchor()->constraintEqualToAnchor(root->centerXAnchor()),
        leading,
        trailing,
        tableView->widthAnchor()->constraintLessThanOrEqualToConstant(kMaximumTableWidth),
    });
    tableView->setContentInset(UIEdgeInsetsZero);
}

long AppearanceSettingsViewController::numberOfSectionsInTableView(UITableView&)
{
    return 1;
}

long AppearanceSettingsViewController::tableViewNumberOfRowsInSection(UITableView&, long section)
{
    if (section < 0 || section >= static_cast<long>(buttonTitles.size()))
        return 0;
    return static_cast<long>(buttonTitles[section].size());
}

std::optional<std::string> AppearanceSettingsViewController::tableViewTitleForHeaderInSection(UITableView&, long section)
{
    if (section < 0 || section >= static_cast<long>(sectionTitles.size()))
        return std::string();
    return sectionTitles[section];
}

CGFloat AppearanceSettingsViewController::tableViewHeightForHeaderInSection(UITableView&, long)
{
    return headerHeight;
}

CGFloat AppearanceSettingsViewController::tableViewHeightForRowAtIndexPath(UITableView&, const std::shared_ptr<NSIndexPath>&)
{
    return kRowHeight;
}

CGFloat AppearanceSettingsViewController::tableViewHeightForFooterInSection(UITableView&, long)
{
    return footerHeight;
}

CGFloat AppearanceSettingsViewController::tableViewEstimatedHeightForFooterInSection(UITableView&, long)
{
    return footerHeight;
}

// A new cell every time: the row's title as a button that lets taps through
// to the row, and the checkmark when the row is the stored style.
std::shared_ptr<UITableViewCell> AppearanceSettingsViewController::tableViewCellForRowAtIndexPath(UITableView&,
    const std::shared_ptr<NSIndexPath>& indexPath)
{
    auto cell = make<UITableViewCell>(UITableViewCellStyle::Default);
    cell->contentView()->setBackgroundColor(UIColor::clearColor());
    cell->setSelectionStyle(UITableViewCellSelectionStyle::Default);

    auto title = make<UIButton>();
    const auto& titles = buttonTitles[indexPath->section()];
    title->setTitleForState(titles[indexPath->row()], UIControlStateNormal);
    title->titleLabel()->setFont(UIFont::systemFontOfSize(kTitleFontSize));
    title->setTitleColorForState(UIColor::labelColor(), UIControlStateNormal);
    title->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
    title->setUserInteractionEnabled(false);
    cell->contentView()->addSubview(title);
    title->setTranslatesAutoresizingMaskIntoConstraints(false);
    NSLayoutConstraint::activateConstraints({
        title->leadingAnchor()->constraintEqualToAnchor(cell->leadingAnchor(), kTitleInset),
        title->trailingAnchor()->constraintEqualToAnchor(cell->trailingAnchor(), -kTitleInset),
        title->topAnchor()->constraintEqualToAnchor(cell->topAnchor()),
        title->bottomAnchor()->constraintEqualToAnchor(cell->bottomAnchor()),
    });

    long stored = NSUserDefaults::standardUserDefaults()->integerForKey(kInterfaceStyleKey);
    cell->setAccessoryType(stored == indexPath->row() ? UITableViewCellAccessoryType::Checkmark : UITableViewCellAccessoryType::None);
    return cell;
}

// Stores the choice, applies it to the window showing the page (and the
// editor beneath the sheet), and moves the checkmark.
void AppearanceSettingsViewController::tableViewDidSelectRowAtIndexPath(UITableView& table, const std::shared_ptr<NSIndexPath>& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    long row = indexPath->row();
    NSUserDefaults::standardUserDefaults()->setIntegerForKey(row, kInterfaceStyleKey);
    auto style = windowStyleForRow(row);
    auto window = view()->window();
    if (window && style)
        window->setOverrideUserInterfaceStyle(*style);
    table.reloadData();
}
