#include "UIKit/UITableViewCell.h"

#include "Foundation/ObjCRuntime.h"
#include "UIKit/Graphics/UIImage.h"
#include "UIKit/Graphics/UIImageSymbolConfiguration.h"
#include "UIKit/UIImageView.h"

namespace {

constexpr CGFloat kAccessoryTrailingMargin = 16; // points from the cell's trailing edge
constexpr CGFloat kAccessorySpacing = 12; // points between two accessory images
constexpr CGFloat kContentToAccessoryGap = 8; // points between the content view and the accessory
constexpr CGFloat kChevronPointSize = 14;
constexpr CGFloat kCheckmarkPointSize = 17;
constexpr CGFloat kDetailButtonPointSize = 22;
constexpr double kDeselectFadeSeconds = 0.3;

const RuntimeRegistration registration([] {
    ObjCRuntime::registerClass("UITableViewCell", [](NSCoder* coder) { return make<UITableViewCell>(coder); });
});

std::shared_ptr<UIImageView> accessoryImageView(const std::string& symbol, CGFloat pointSize, std::shared_ptr<UIColor> tint)
{
    auto configuration = UIImageSymbolConfiguration::configurationWithPointSize(pointSize, UIImageSymbolWeight::semibold);
    auto imageView = make<UIImageView>(UIImage::systemImageNamed(symbol, configuration));
    imageView->setTintColor(std::move(tint));
    imageView->setUserInteractionEnabled(false);
    return imageView;
}

} // namespace

UITableViewCell::UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UIView(CGRectMake(0, 0, 320, 44))
    , m_style(style)
    , m_reuseIdentifier(std::move(reuseIdentifier))
    , m_selectedBackgroundView(make<UIView>())
    , m_contentView(make<UIView>())
{
    m_selectedBackgroundView->setBackgroundColor(UIColor::systemGray4Color());
    m_selectedBackgroundView->setAlpha(0);
    m_selectedBackgroundView->setUserInteractionEnabled(false);
}

UITableViewCell::UITableViewCell(NSCoder*)
    : UITableViewCell(UITableViewCellStyle::Default)
{
}

const std::shared_ptr<UIView>& UITableViewCell::contentView()
{
    installBaseViews();
    return m_contentView;
}

const std::shared_ptr<UIView>& UITableViewCell::selectedBackgroundView()
{
    installBaseViews();
    return m_selectedBackgroundView;
}

// The selection background under everything, then the content view.
void UITableViewCell::installBaseViews()
{
    if (m_contentView->superview())
        return;
    insertSubviewAtIndex(m_selectedBackgroundView, 0);
    insertSubviewAtIndex(m_contentView, 1);
}

void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType type)
{
    m_accessoryType = type;
    makeAccessoryImageViews();
}

// The accessory's symbols as the platform draws them: a tertiary chevron,
// a checkmark and an info button in the tint colour.
void UITableViewCell::makeAccessoryImageViews()
{
    for (const auto& imageView : m_accessoryImageViews)
        imageView->removeFromSuperview();
    m_accessoryImageViews.clear();
    auto chevron = [] { return accessoryImageView("chevron.right", kChevronPointSize, UIColor::tertiaryLabelColor()); };
    auto detail = [] { return accessoryImageView("info.circle", kDetailButtonPointSize, nullptr); };
    switch (m_accessoryType) {
    case UITableViewCellAccessoryType::None:
        break;
    case UITableViewCellAccessoryType::DisclosureIndicator:
        m_accessoryImageViews = { chevron() };
        break;
    case UITableViewCellAccessoryType::DetailDisclosureButton:
        m_accessoryImageViews = { detail(), chevron() };
        break;
    case UITableViewCellAccessoryType::Checkmark:
        m_accessoryImageViews = { accessoryImageView("checkmark", kCheckmarkPointSize, nullptr) };
        break;
    case UITableViewCellAccessoryType::DetailButton:
        m_accessoryImageViews = { detail() };
        break;
    }
    setNeedsLayout();
}

void UITableViewCell::setSelectionStyle(UITableViewCellSelectionStyle style)
{
    m_selectionStyle = style;
    showSelectionBackground(false);
}

void UITableViewCell::setHighlightedAnimated(bool highlighted, bool animated)
{
    m_highlighted = highlighted;
    showSelectionBackground(animated);
}

void UITableViewCell::setSelectedAnimated(bool selected, bool animated)
{
    m_selected = selected;
    showSelectionBackground(animated);
}

void UITableViewCell::showSelectionBackground(bool animated)
{
    bool shown = (m_highlighted || m_selected) && m_selectionStyle != UITableViewCellSelectionStyle::None;
    auto background = m_selectedBackgroundView;
    auto apply = [background, shown] { background->setAlpha(shown ? 1 : 0); };
    if (animated)
        UIView::animateWithDuration(kDeselectFadeSeconds, apply);
    else
        UIView::performWithoutAnimation(apply);
}

// The content view beside the accessory, the accessory images from the
// trailing edge inwards.
void UITableViewCell::layoutSubviews()
{
    installBaseViews();
    CGRect b = bounds();
    m_selectedBackgroundView->setFrame(b);
    CGFloat edge = b.size.width - kAccessoryTrailingMargin;
    for (auto imageView = m_accessoryImageViews.rbegin(); imageView != m_accessoryImageViews.rend(); ++imageView) {
        if ((*imageView)->superview().get() != this)
            addSubview(*imageView);
        CGSize size = (*imageView)->intrinsicContentSize();
        (*imageView)->setFrame(CGRectMake(edge - size.width, (b.size.height - size.height) / 2, size.width, size.height));
        edge -= size.width + kAccessorySpacing;
    }
    CGFloat contentWidth = m_accessoryImageViews.empty() ? b.size.width : edge + kAccessorySpacing - kContentToAccessoryGap;
    m_contentView->setFrame(CGRectMake(0, 0, std::max(0.0, contentWidth), b.size.height));
    UIView::layoutSubviews();
}
