#pragma once

#include "UIKit/UIView.h"

#include <functional>
#include <memory>
#include <vector>

class UIButton;
class UILabel;
class UINavigationBarAppearance;
class UINavigationItem;

// The bar at the top of a navigation controller: the top item's title and
// bar button items over the background its appearance describes.
class UINavigationBar : public UIView {
public:
    explicit UINavigationBar(CGRect frame = CGRectZero);

    // The platform's bar heights, in points.
    static CGFloat defaultHeight();

    std::shared_ptr<UINavigationBarAppearance> standardAppearance() const { return m_standardAppearance; }
    void setStandardAppearance(std::shared_ptr<UINavigationBarAppearance> appearance);
    std::shared_ptr<UINavigationBarAppearance> scrollEdgeAppearance() const { return m_scrollEdgeAppearance; }
    void setScrollEdgeAppearance(std::shared_ptr<UINavigationBarAppearance> appearance);
    // The appearance in use: the scroll-edge one while the content sits at
    // its top edge (the content here never scrolls under the bar).
    std::shared_ptr<UINavigationBarAppearance> activeAppearance() const;

    std::shared_ptr<UINavigationItem> topItem() const { return m_topItem; }
    void setTopItem(std::shared_ptr<UINavigationItem> item);
    // The item beneath the top one. While there is one, and the top item has
    // no left items, a back button titled after it leads back: it runs the action.
    std::shared_ptr<UINavigationItem> backItem() const { return m_backItem; }
    void setBackItem(std::shared_ptr<UINavigationItem> item, std::function<void()> goBack);
    std::shared_ptr<UIButton> backButton() const { return m_backButton; }
    void goBack();

    // The buttons standing for the bar button items, left ones then right ones.
    const std::vector<std::shared_ptr<UIButton>>& leftButtons() const { return m_leftButtons; }
    const std::vector<std::shared_ptr<UIButton>>& rightButtons() const { return m_rightButtons; }

    void layoutSubviews() override;
    void traitCollectionDidChange(const std::shared_ptr<UITraitCollection>& previous) override;

private:
    void rebuildItems();
    std::shared_ptr<UIButton> makeButton(const std::shared_ptr<class UIBarButtonItem>& item);
    void clearButtons();
    void applyAppearance();
    void makeBackButton();

    std::shared_ptr<UINavigationBarAppearance> m_standardAppearance;
    std::shared_ptr<UINavigationBarAppearance> m_scrollEdgeAppearance;
    std::shared_ptr<UINavigationItem> m_topItem;
    std::shared_ptr<UINavigationItem> m_backItem;
    std::function<void()> m_goBack;
    std::shared_ptr<UIButton> m_backButton;
    std::vector<std::shared_ptr<UIButton>> m_leftButtons;
    std::vector<std::shared_ptr<UIButton>> m_rightButtons;
    std::shared_ptr<UILabel> m_titleLabel;
    // The bar's background reaches up under the status bar, to the screen's top.
    std::shared_ptr<UIView> m_backgroundView;
    std::shared_ptr<UIView> m_shadowView;
};
