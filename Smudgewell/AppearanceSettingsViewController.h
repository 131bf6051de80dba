#pragma once

#include "UIKit/UITableView.h"
#include "UIKit/UIViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The settings sheet's appearance page: "Automatic", "Light Mode" and
// "Dark Mode", with a checkmark on the stored choice. Choosing a row stores
// it and applies it to the whole window at once.
class AppearanceSettingsViewController : public UIViewController, public UITableViewDelegate, public UITableViewDataSource {
public:
    explicit AppearanceSettingsViewController(const std::string& nibName = "", std::shared_ptr<NSBundle> bundle = nullptr);
    explicit AppearanceSettingsViewController(NSCoder* coder);

    const std::vector<std::string> sectionTitles { "" };
    const std::vector<std::vector<std::string>> buttonTitles { { "Automatic", "Light Mode", "Dark Mode" } };
    std::shared_ptr<UITableView> tableView;
    const CGFloat headerHeight = 32; // points
    const CGFloat footerHeight = 50; // points

    void viewDidLoad() override;
    virtual void dismissVC();
    virtual void setupTableView();

    long numberOfSectionsInTableView(UITableView& tableView) override;
    long tableViewNumberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
        const std::shared_ptr<NSIndexPath>& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const std::shared_ptr<NSIndexPath>& indexPath) override;
    CGFloat tableViewHeightForFooterInSection(UITableView& tableView, long section) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(UITableView& tableView, long section) override;
    CGFloat tableViewEstimatedHeightForFooterInSection(UITableView& tableView, long section) override;
    CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const std::shared_ptr<NSIndexPath>& indexPath) override;
    CGFloat tableViewHeightForHeaderInSection(UITableView& tableView, long section) override;

private:
    void applyNavigationBarAppearance();
    void setupCloseButton();
};
