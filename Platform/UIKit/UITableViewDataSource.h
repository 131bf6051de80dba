#pragma once

#include <memory>
#include <optional>
#include <string>

class NSIndexPath;
class UITableView;
class UITableViewCell;

// Supplies a table's content: how many sections and rows, a cell for each
// row, and the optional section titles. The table holds its data source weakly.
class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;

    virtual long tableViewNumberOfRowsInSection(UITableView& tableView, long section) = 0;
    virtual std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
        const std::shared_ptr<NSIndexPath>& indexPath) = 0;

    virtual long numberOfSectionsInTableView(UITableView& tableView);
    // No title by default; an empty title shows nothing either.
    virtual std::optional<std::string> tableViewTitleForHeaderInSection(UITableView& tableView, long section);
    virtual std::optional<std::string> tableViewTitleForFooterInSection(UITableView& tableView, long section);
};
