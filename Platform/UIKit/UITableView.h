#pragma once

#include "UIKit/UIScrollView.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"

#include <map>
#include <memory>
#include <vector>

class NSIndexPath;
class UILabel;
class UITableViewCell;

enum class UITableViewStyle { Plain = 0, Grouped = 1, InsetGrouped = 2 };

// A vertical list of sections, each a header, rows and a footer, stacked
// top to bottom. Cells are asked of the data source as their rows come into
// view; a tap highlights a row and, when the finger lifts on it, selects it.
class UITableView : public UIScrollView {
public:
    UITableView(CGRect frame, UITableViewStyle style);
    explicit UITableView(NSCoder* coder);

    UITableViewStyle style() const { return m_style; }

    std::shared_ptr<UITableViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<UITableViewDelegate>& delegate);
    std::shared_ptr<UITableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource);

    // The heights used when the delegate leaves them to the table.
    CGFloat rowHeight() const { return m_rowHeight; }
    void setRowHeight(CGFloat height);
    CGFloat sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(CGFloat height);
    CGFloat sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(CGFloat height);

    // How far an inset-grouped section's card sits inside each side of the table.
    static constexpr CGFloat insetGroupedMargin = 20;

    // Forgets every cell and asks the data source and delegate again.
    void reloadData();
    long numberOfSections();
    long numberOfRowsInSection(long section);

    // In the table's own (content) coordinates.
    CGRect rectForRowAtIndexPath(const std::shared_ptr<NSIndexPath>& indexPath);
    CGRect rectForHeaderInSection(long section);
    CGRect rectForFooterInSection(long section);
    std::shared_ptr<NSIndexPath> indexPathForRowAtPoint(CGPoint point);

    // The cell on screen for a row; none while the row is out of view.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<NSIndexPath>& indexPath) const;
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells() const;
    // What the delegate gave for a section's header or footer, or the header's title label.
    std::shared_ptr<UIView> headerViewForSection(long section) const;
    std::shared_ptr<UIView> footerViewForSection(long section) const;

    std::shared_ptr<NSIndexPath> indexPathForSelectedRow() const { return m_selectedRow; }
    void selectRowAtIndexPath(const std::shared_ptr<NSIndexPath>& indexPath);
    void deselectRowAtIndexPath(const std::shared_ptr<NSIndexPath>& indexPath, bool animated);

    void setBounds(CGRect bounds) override;
    void layoutSubviews() override;

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

private:
    // Where one section's parts sit, in content coordinates.
    struct SectionGeometry {
        CGFloat headerTop = 0;
        CGFloat headerHeight = 0;
        std::vector<CGFloat> rowTops;
        std::vector<CGFloat> rowHeights;
        CGFloat rowsTop = 0;
        CGFloat rowsHeight = 0;
        CGFloat footerTop = 0;
        CGFloat footerHeight = 0;
    };
    // The views of one section: the card that holds its rows and the
    // separators between them, and the header and footer views.
    struct SectionViews {
        std::shared_ptr<UIView> card;
        std::vector<std::shared_ptr<UIView>> separators;
        std::shared_ptr<UIView> header;
        std::shared_ptr<UIView> footer;
    };
    using RowKey = std::pair<long, long>;

    void loadIfNeeded();
    void measureSections(UITableViewDataSource& dataSource, UITableViewDelegate* delegate);
    void buildSectionViews(UITableViewDataSource& dataSource, UITableViewDelegate* delegate);
    std::shared_ptr<UIView> makeHeaderView(UITableViewDataSource& dataSource, UITableViewDelegate* delegate, long section);
    void removeAllContentViews();
    void placeSectionViews();
    void loadVisibleCells();
    CGFloat resolvedHeight(CGFloat asked, CGFloat own) const;
    CGFloat cardMargin() const;
    bool isValid(const std::shared_ptr<NSIndexPath>& indexPath) const;
    std::shared_ptr<NSIndexPath> rowUnderTouch(const UITouchSet& touches);
    void releasePressedRow();

    UITableViewStyle m_style;
    std::weak_ptr<UITableViewDelegate> m_delegate;
    std::weak_ptr<UITableViewDataSource> m_dataSource;
    CGFloat m_rowHeight = 44;
    CGFloat m_sectionHeaderHeight;
    CGFloat m_sectionFooterHeight;
    bool m_needsReload = true;
    std::vector<SectionGeometry> m_sections;
    std::vector<SectionViews> m_sectionViews;
    std::map<RowKey, std::shared_ptr<UITableViewCell>> m_visibleCells;
    std::shared_ptr<NSIndexPath> m_selectedRow;
    std::shared_ptr<NSIndexPath> m_pressedRow;
};
