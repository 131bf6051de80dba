#pragma once

#include "UIKit/UIView.h"

#include <memory>
#include <string>
#include <vector>

class UIImageView;

enum class UITableViewCellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };

enum class UITableViewCellAccessoryType {
    None = 0,
    DisclosureIndicator = 1,
    DetailDisclosureButton = 2,
    Checkmark = 3,
    DetailButton = 4,
};

enum class UITableViewCellSelectionStyle { None = 0, Blue = 1, Gray = 2, Default = 3 };

// One row of a table: a content view for the row's own views, an accessory
// drawn at the trailing edge, and the grey background shown while the row
// is highlighted or selected.
class UITableViewCell : public UIView {
public:
    explicit UITableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = "");
    explicit UITableViewCell(NSCoder* coder);

    UITableViewCellStyle style() const { return m_style; }
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    // Where a row's own views go; installed in the cell on first use, so
    // constraints between its views and the cell's edges can be made at once.
    const std::shared_ptr<UIView>& contentView();
    const std::shared_ptr<UIView>& selectedBackgroundView();

    UITableViewCellAccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(UITableViewCellAccessoryType type);
    // The image views that draw the accessory, leading one first; empty for none.
    const std::vector<std::shared_ptr<UIImageView>>& accessoryImageViews() const { return m_accessoryImageViews; }

    UITableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(UITableViewCellSelectionStyle style);

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { setHighlightedAnimated(highlighted, false); }
    void setHighlightedAnimated(bool highlighted, bool animated);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { setSelectedAnimated(selected, false); }
    // Animated, the grey background fades out rather than vanishing.
    void setSelectedAnimated(bool selected, bool animated);

    void layoutSubviews() override;

private:
    void installBaseViews();
    void makeAccessoryImageViews();
    void showSelectionBackground(bool animated);

    UITableViewCellStyle m_style;
    std::string m_reuseIdentifier;
    std::shared_ptr<UIView> m_selectedBackgroundView;
    std::shared_ptr<UIView> m_contentView;
    std::vector<std::shared_ptr<UIImageView>> m_accessoryImageViews;
    UITableViewCellAccessoryType m_accessoryType = UITableViewCellAccessoryType::None;
    UITableViewCellSelectionStyle m_selectionStyle = UITableViewCellSelectionStyle::Default;
    bool m_highlighted = false;
    bool m_selected = false;
};
