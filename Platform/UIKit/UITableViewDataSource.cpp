#include "UIKit/UITableViewDataSource.h"

long UITableViewDataSource::numberOfSectionsInTableView(UITableView&)
{
    return 1;
}

std::optional<std::string> UITableViewDataSource::tableViewTitleForHeaderInSection(UITableView&, long)
{
    return std::nullopt;
}

std::optional<std::string> UITableViewDataSource::tableViewTitleForFooterInSection(UITableView&, long)
{
    return std::nullopt;
}
