#pragma once

#include "Foundation/NSObject.h"

#include <memory>

// A row's place in a list: its section and its row within the section.
class NSIndexPath : public NSObject {
public:
    NSIndexPath(long row, long section);

    static std::shared_ptr<NSIndexPath> indexPathForRowInSection(long row, long section);

    long section() const { return m_section; }
    long row() const { return m_row; }

    bool isEqual(const NSObject& other) const override;
    std::string description() const override;

private:
    long m_row;
    long m_section;
};
