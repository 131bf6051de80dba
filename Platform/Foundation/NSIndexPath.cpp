#include "Foundation/NSIndexPath.h"

NSIndexPath::NSIndexPath(long row, long section)
    : m_row(row)
    , m_section(section)
{
}

std::shared_ptr<NSIndexPath> NSIndexPath::indexPathForRowInSection(long row, long section)
{
    return make<NSIndexPath>(row, section);
}

bool NSIndexPath::isEqual(const NSObject& other) const
{
    auto path = dynamic_cast<const NSIndexPath*>(&other);
    return path && path->m_row == m_row && path->m_section == m_section;
}

std::string NSIndexPath::description() const
{
    return "<NSIndexPath section " + std::to_string(m_section) + ", row " + std::to_string(m_row) + ">";
}
