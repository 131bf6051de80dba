#include "UIKit/UITableView.h"

#include "Foundation/NSIndexPath.h"
#include "Foundation/ObjCRuntime.h"
#include "UIKit/Graphics/UIFont.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UITouch.h"

#include <algorithm>
#include <iostream>

namespace {

constexpr CGFloat kGroupedSectionSpacing = 28; // points: the header and footer height of grouped styles
constexpr CGFloat kInsetGroupedCornerRadius = 10; // points
constexpr CGFloat kTextInset = 16; // points from the card's leading edge to titles and separators
constexpr CGFloat kSectionTitleFontSize = 13;
constexpr CGFloat kSectionTitleGap = 6; // points between a section title and the rows

const RuntimeRegistration registration([] {
    ObjCRuntime::registerClass("UITableView", [](NSCoder* coder) { return make<UITableView>(coder); });
});

CGFloat defaultSectionSpacing(UITableViewStyle style)
{
    return style == UITableViewStyle::Plain ? 0 : kGroupedSectionSpacing;
}

std::shared_ptr<UILabel> makeSectionTitleLabel(const std::string& text)
{
    auto label = make<UILabel>();
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(kSectionTitleFontSize));
    label->setTextColor(UIColor::secondaryLabelColor());
    label->setUserInteractionEnabled(false);
    return label;
}

bool intersectsVertically(CGRect rect, CGRect visible)
{
    return rect.origin.y < visible.origin.y + visible.size.height && rect.origin.y + rect.size.height > visible.origin.y;
}

} // namespace

UITableView::UITableView(CGRect frame, UITableViewStyle style)
    : UIScrollView(frame)
    , m_style(style)
    , m_sectionHeaderHeight(defaultSectionSpacing(style))
    , m_sectionFooterHeight(defaultSectionSpacing(style))
{
    setBackgroundColor(style == UITableViewStyle::Plain ? UIColor::systemBackgroundColor() : UIColor::systemGroupedBackgroundColor());
    setAlwaysBounceVertical(true);
}

UITableView::UITableView(NSCoder*)
    : UITableView(CGRectZero, UITableViewStyle::Plain)
{
}

void UITableView::setDelegate(const std::shared_ptr<UITableViewDelegate>& delegate)
{
    m_delegate = delegate;
    m_needsReload = true;
    setNeedsLayout();
}

void UITableView::setDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource)
{
    m_dataSource = dataSource;
    m_needsReload = true;
    setNeedsLayout();
}

void UITableView::setRowHeight(CGFloat height)
{
    m_rowHeight = height;
    m_needsReload = true;
    setNeedsLayout();
}

void UITableView::setSectionHeaderHeight(CGFloat height)
{
    m_sectionHeaderHeight = height;
    m_needsReload = true;
    setNeedsLayout();
}

void UITableView::setSectionFooterHeight(CGFloat height)
{
    m_sectionFooterHeight = height;
    m_needsReload = true;
    setNeedsLayout();
}

void UITableView::reloadData()
{
    m_needsReload = true;
    loadIfNeeded();
    setNeedsLayout();
}

long UITableView::numberOfSections()
{
    loadIfNeeded();
    return static_cast<long>(m_sections.size());
}

long UITableView::numberOfRowsInSection(long section)
{
    loadIfNeeded();
    if (section < 0 || section >= static_cast<long>(m_sections.size()))
        return 0;
    return static_cast<long>(m_sections[section].rowTops.size());
}

// Asks the data source and delegate for the whole shape of the list; the
// cells themselves are asked for as their rows come into view.
void UITableView::loadIfNeeded()
{
    if (!m_needsReload)
        return;
    m_needsReload = false;
    removeAllContentViews();
    m_sections.clear();
    m_selectedRow = nullptr;
    m_pressedRow = nullptr;
    auto dataSource = m_dataSource.lock();
    auto delegate = m_delegate.lock();
    if (dataSource) {
        measureSections(*dataSource, delegate.get());
        buildSectionViews(*dataSource, delegate.get());
    }
    CGFloat height = m_sections.empty() ? 0 : m_sections.back().footerTop + m_sections.back().footerHeight;
    setContentSize({ bounds().size.width, height });
}

CGFloat UITableView::resolvedHeight(CGFloat asked, CGFloat own) const
{
    return asked == UITableViewAutomaticDimension ? std::max(0.0, own) : std::max(0.0, asked);
}

void UITableView::measureSections(UITableViewDataSource& dataSource, UITableViewDelegate* delegate)
{
    long sectionCount = std::max(0L, dataSource.numberOfSectionsInTableView(*this));
    CGFloat y = 0;
    for (long section = 0; section < sectionCount; ++section) {
        SectionGeometry geometry;
        geometry.headerTop = y;
        geometry.headerHeight = resolvedHeight(delegate ? delegate->tableViewHeightForHeaderInSection(*this, section)
                                                        : UITableViewAutomaticDimension,
            m_sectionHeaderHeight);
        y += geometry.headerHeight;
        geometry.rowsTop = y;
        long rows = std::max(0L, dataSource.tableViewNumberOfRowsInSection(*this, section));
        for (long row = 0; row < rows; ++row) {
            auto indexPath = NSIndexPath::indexPathForRowInSection(row, section);
            CGFloat height = resolvedHeight(delegate ? delegate->tableViewHeightForRowAtIndexPath(*this, indexPath)
                                                     : UITableViewAutomaticDimension,
                m_rowHeight);
            geometry.rowTops.push_back(y);
            geometry.rowHeights.push_back(height);
            y += height;
        }
        geometry.rowsHeight = y - geometry.rowsTop;
        geometry.footerTop = y;
        geometry.footerHeight = resolvedHeight(delegate ? delegate->tableViewHeightForFooterInSection(*this, section)
                                                        : UITableViewAutomaticDimension,
            m_sectionFooterHeight);
        y += geometry.footerHeight;
        m_sections.push_back(std::move(geometry));
    }
}

void UITableView::buildSectionViews(UITableViewDataSource& dataSource, UITableViewDelegate* delegate)
{
    CGFloat hairline = 1 / UIScreen::mainScreen()->scale();
    for (long section = 0; section < static_cast<long>(m_sections.size()); ++section) {
        const auto& geometry = m_sections[section];
        SectionViews views;
        views.card = make<UIView>();
        if (m_style != UITableViewStyle::Plain)
            views.card->setBackgroundColor(UIColor::secondarySystemGroupedBackgroundColor());
        if (m_style == UITableViewStyle::InsetGrouped) {
            views.card->layer()->setCornerRadius(kInsetGroupedCornerRadius);
            views.card->setClipsToBounds(true);
        }
        addSubview(views.card);
        for (size_t row = 0; row + 1 < geometry.rowTops.size(); ++row) {
            auto separator = make<UIView>(CGRectMake(0, 0, 0, hairline));
            separator->setBackgroundColor(UIColor::separatorColor());
            separator->setUserInteractionEnabled(false);
            views.card->addSubview(separator);
            views.separators.push_back(separator);
        }
        views.header = makeHeaderView(dataSource, delegate, section);
        views.footer = delegate ? delegate->tableViewViewForFooterInSection(*this, section) : nullptr;
        auto footerTitle = dataSource.tableViewTitleForFooterInSection(*this, section);
        if (!views.footer && footerTitle && !footerTitle->empty())
            views.footer = makeSectionTitleLabel(*footerTitle);
        for (const auto& view : { views.header, views.footer }) {
            if (view)
                addSubview(view);
        }
        m_sectionViews.push_back(std::move(views));
    }
}

// The delegate's view fills the header; else a non-empty title is drawn as
// small secondary text just above the rows.
std::shared_ptr<UIView> UITableView::makeHeaderView(UITableViewDataSource& dataSource, UITableViewDelegate* delegate, long section)
{
    if (auto view = delegate ? delegate->tableViewViewForHeaderInSection(*this, section) : nullptr)
        return view;
    auto title = dataSource.tableViewTitleForHeaderInSection(*this, section);
    if (!title || title->empty())
        return nullptr;
    return makeSectionTitleLabel(*title);
}

void UITableView::removeAllContentViews()
{
    for (const auto& views : m_sectionViews) {
        for (const auto& view : { views.card, views.header, views.footer }) {
            if (view)
                view->removeFromSuperview();
        }
    }
    m_sectionViews.clear();
    m_visibleCells.clear();
}

CGFloat UITableView::cardMargin() const
{
    return m_style == UITableViewStyle::InsetGrouped ? insetGroupedMargin : 0;
}

CGRect UITableView::rectForRowAtIndexPath(const std::shared_ptr<NSIndexPath>& indexPath)
{
    loadIfNeeded();
    if (!isValid(indexPath))
        return CGRectZero;
    const auto& geometry = m_sections[indexPath->section()];
    CGFloat margin = cardMargin();
    return CGRectMake(margin, geometry.rowTops[indexPath->row()], std::max(0.0, bounds().size.width - 2 * margin),
        geometry.rowHeights[indexPath->row()]);
}

CGRect UITableView::rectForHeaderInSection(long section)
{
    loadIfNeeded();
    if (section < 0 || section >= static_cast<long>(m_sections.size()))
        return CGRectZero;
    return CGRectMake(0, m_sections[section].headerTop, bounds().size.width, m_sections[section].headerHeight);
}

CGRect UITableView::rectForFooterInSection(long section)
{
    loadIfNeeded();
    if (section < 0 || section >= static_cast<long>(m_sections.size()))
        return CGRectZero;
    return CGRectMake(0, m_sections[section].footerTop, bounds().size.width, m_sections[section].footerHeight);
}

std::shared_ptr<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint point)
{
    loadIfNeeded();
    CGFloat margin = cardMargin();
    if (point.x < margin || point.x >= bounds().size.width - margin)
        return nullptr;
    for (long section = 0; section < static_cast<long>(m_sections.size()); ++section) {
        const auto& geometry = m_sections[section];
        for (long row = 0; row < static_cast<long>(geometry.rowTops.size()); ++row) {
            if (point.y >= geometry.rowTops[row] && point.y < geometry.rowTops[row] + geometry.rowHeights[row])
                return NSIndexPath::indexPathForRowInSection(row, section);
        }
    }
    return nullptr;
}

bool UITableView::isValid(const std::shared_ptr<NSIndexPath>& indexPath) const
{
    return indexPath && indexPath->section() >= 0 && indexPath->section() < static_cast<long>(m_sections.size())
        && indexPath->row() >= 0 && indexPath->row() < static_cast<long>(m_sections[indexPath->section()].rowTops.size());
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const std::shared_ptr<NSIndexPath>& indexPath) const
{
    if (!indexPath)
        return nullptr;
    auto cell = m_visibleCells.find({ indexPath->section(), indexPath->row() });
    return cell == m_visibleCells.end() ? nullptr : cell->second;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() const
{
    std::vector<std::shared_ptr<UITableViewCell>> cells;
    for (const auto& [key, cell] : m_visibleCells)
        cells.push_back(cell);
    return cells;
}

std::shared_ptr<UIView> UITableView::headerViewForSection(long section) const
{
    return section >= 0 && section < static_cast<long>(m_sectionViews.size()) ? m_sectionViews[section].header : nullptr;
}

std::shared_ptr<UIView> UITableView::footerViewForSection(long section) const
{
    return section >= 0 && section < static_cast<long>(m_sectionViews.size()) ? m_sectionViews[section].footer : nullptr;
}

void UITableView::selectRowAtIndexPath(const std::shared_ptr<NSIndexPath>& indexPath)
{
    if (m_selectedRow)
        deselectRowAtIndexPath(m_selectedRow, false);
    if (!isValid(indexPath))
        return;
    m_selectedRow = indexPath;
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true);
}

void UITableView::deselectRowAtIndexPath(const std::shared_ptr<NSIndexPath>& indexPath, bool animated)
{
    if (!indexPath || !m_selectedRow || !m_selectedRow->isEqual(*indexPath))
        return;
    m_selectedRow = nullptr;
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelectedAnimated(false, animated);
}

// Scrolling moves the bounds' origin: rows coming into view need cells.
void UITableView::setBounds(CGRect bounds)
{
    CGPoint oldOrigin = this->bounds().origin;
    UIScrollView::setBounds(bounds);
    if (bounds.origin != oldOrigin)
        setNeedsLayout();
}

void UITableView::layoutSubviews()
{
    UIScrollView::layoutSubviews();
    loadIfNeeded();
    setContentSize({ bounds().size.width, contentSize().height });
    placeSectionViews();
    loadVisibleCells();
}

void UITableView::placeSectionViews()
{
    CGFloat width = bounds().size.width;
    CGFloat margin = cardMargin();
    CGFloat cardWidth = std::max(0.0, width - 2 * margin);
    for (size_t section = 0; section < m_sectionViews.size(); ++section) {
        const auto& geometry = m_sections[section];
        const auto& views = m_sectionViews[section];
        views.card->setFrame(CGRectMake(margin, geometry.rowsTop, cardWidth, geometry.rowsHeight));
        for (size_t row = 0; row < views.separators.size(); ++row) {
            CGFloat hairline = views.separators[row]->frame().size.height;
            CGFloat bottom = geometry.rowTops[row] + geometry.rowHeights[row] - geometry.rowsTop;
            views.separators[row]->setFrame(CGRectMake(kTextInset, bottom - hairline, std::max(0.0, cardWidth - kTextInset), hairline));
        }
        CGRect header = CGRectMake(0, geometry.headerTop, width, geometry.headerHeight);
        if (auto label = std::dynamic_pointer_cast<UILabel>(views.header)) {
            CGFloat height = label->intrinsicContentSize().height;
            header = CGRectMake(margin + kTextInset, geometry.rowsTop - kSectionTitleGap - height, cardWidth - 2 * kTextInset, height);
        }
        if (views.header)
            views.header->setFrame(header);
        CGRect footer = CGRectMake(0, geometry.footerTop, width, geometry.footerHeight);
        if (auto label = std::dynamic_pointer_cast<UILabel>(views.footer))
            footer = CGRectMake(margin + kTextInset, geometry.footerTop + kSectionTitleGap, cardWidth - 2 * kTextInset,
                label->intrinsicContentSize().height);
        if (views.footer)
            views.footer->setFrame(footer);
    }
}

// Rows in view get a cell, asked of the data source when they first come
// into view; rows that left the view give theirs up.
void UITableView::loadVisibleCells()
{
    auto dataSource = m_dataSource.lock();
    CGRect visible = bounds();
    for (long section = 0; section < static_cast<long>(m_sections.size()); ++section) {
        const auto& geometry = m_sections[section];
        const auto& card = m_sectionViews[section].card;
        for (long row = 0; row < static_cast<long>(geometry.rowTops.size()); ++row) {
            auto indexPath = NSIndexPath::indexPathForRowInSection(row, section);
            CGRect rect = rectForRowAtIndexPath(indexPath);
            auto loaded = m_visibleCells.find({ section, row });
            if (!intersectsVertically(rect, visible)) {
                if (loaded != m_visibleCells.end()) {
                    loaded->second->removeFromSuperview();
                    m_visibleCells.erase(loaded);
                }
                continue;
            }
            auto cell = loaded != m_visibleCells.end() ? loaded->second : nullptr;
            if (!cell && dataSource) {
                cell = dataSource->tableViewCellForRowAtIndexPath(*this, indexPath);
                if (!cell) {
                    std::cerr << "UITableView: the data source gave no cell for section " << section << ", row " << row << "\n";
                    cell = make<UITableViewCell>();
                }
                cell->setSelected(m_selectedRow && m_selectedRow->isEqual(*indexPath));
                card->insertSubviewAtIndex(cell, 0);
                m_visibleCells[{ section, row }] = cell;
            }
            if (cell)
                cell->setFrame(CGRectMake(0, rect.origin.y - geometry.rowsTop, rect.size.width, rect.size.height));
        }
    }
}

std::shared_ptr<NSIndexPath> UITableView::rowUnderTouch(const UITouchSet& touches)
{
    if (touches.empty())
        return nullptr;
    return indexPathForRowAtPoint((*touches.begin())->locationInView(this));
}

void UITableView::releasePressedRow()
{
    if (auto cell = cellForRowAtIndexPath(m_pressedRow))
        cell->setHighlighted(false);
    m_pressedRow = nullptr;
}

void UITableView::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    releasePressedRow();
    m_pressedRow = rowUnderTouch(touches);
    if (auto cell = cellForRowAtIndexPath(m_pressedRow))
        cell->setHighlighted(true);
}

void UITableView::touchesMoved(const UITouchSet& touches, UIEvent*)
{
    auto row = rowUnderTouch(touches);
    if (m_pressedRow && !(row && row->isEqual(*m_pressedRow)))
        releasePressedRow();
}

// Lifting the finger on the row it pressed selects that row, then tells the delegate.
void UITableView::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    auto row = rowUnderTouch(touches);
    auto pressed = m_pressedRow;
    releasePressedRow();
    if (!pressed || !row || !row->isEqual(*pressed))
        return;
    selectRowAtIndexPath(pressed);
    if (auto delegate = m_delegate.lock())
        delegate->tableViewDidSelectRowAtIndexPath(*this, pressed);
}

void UITableView::touchesCancelled(const UITouchSet&, UIEvent*)
{
    releasePressedRow();
}
