#pragma once

#include "CoreGraphics/CGGeometry.h"

#include <memory>

class NSIndexPath;
class UITableView;
class UIView;

// A height that the table works out itself: its own row, header or footer height.
inline constexpr CGFloat UITableViewAutomaticDimension = -1;

// Shapes a table's rows and sections and hears about selections. Every
// method is optional; the defaults leave each decision to the table. The
// table holds its delegate weakly.
class UITableViewDelegate {
public:
    virtual ~UITableViewDelegate() = default;

    virtual CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const std::shared_ptr<NSIndexPath>& indexPath);
    virtual CGFloat tableViewHeightForHeaderInSection(UITableView& tableView, long section);
    virtual CGFloat tableViewHeightForFooterInSection(UITableView& tableView, long section);
    // Estimates only speed up the platform's scrolling; this table measures
    // every section exactly and never asks for them.
    virtual CGFloat tableViewEstimatedHeightForHeaderInSection(UITableView& tableView, long section);
    virtual CGFloat tableViewEstimatedHeightForFooterInSection(UITableView& tableView, long section);

    // A view that fills the section's header or footer; none by default.
    virtual std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& tableView, long section);
    virtual std::shared_ptr<UIView> tableViewViewForFooterInSection(UITableView& tableView, long section);

    virtual void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const std::shared_ptr<NSIndexPath>& indexPath);
};
