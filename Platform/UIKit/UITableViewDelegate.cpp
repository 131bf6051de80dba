#include "UIKit/UITableViewDelegate.h"

#include "UIKit/UIView.h"

CGFloat UITableViewDelegate::tableViewHeightForRowAtIndexPath(UITableView&, const std::shared_ptr<NSIndexPath>&)
{
    return UITableViewAutomaticDimension;
}

CGFloat UITableViewDelegate::tableViewHeightForHeaderInSection(UITableView&, long)
{
    return UITableViewAutomaticDimension;
}

CGFloat UITableViewDelegate::tableViewHeightForFooterInSection(UITableView&, long)
{
    return UITableViewAutomaticDimension;
}

CGFloat UITableViewDelegate::tableViewEstimatedHeightForHeaderInSection(UITableView&, long)
{
    return UITableViewAutomaticDimension;
}

CGFloat UITableViewDelegate::tableViewEstimatedHeightForFooterInSection(UITableView&, long)
{
    return UITableViewAutomaticDimension;
}

std::shared_ptr<UIView> UITableViewDelegate::tableViewViewForHeaderInSection(UITableView&, long)
{
    return nullptr;
}

std::shared_ptr<UIView> UITableViewDelegate::tableViewViewForFooterInSection(UITableView&, long)
{
    return nullptr;
}

void UITableViewDelegate::tableViewDidSelectRowAtIndexPath(UITableView&, const std::shared_ptr<NSIndexPath>&)
{
}
