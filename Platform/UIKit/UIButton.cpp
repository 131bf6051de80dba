#include "UIKit/UIButton.h"

#include "UIKit/Graphics/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

#include <algorithm>

namespace {

// How much a highlighted image dims when the button adjusts it.
constexpr CGFloat kHighlightedImageAlpha = 0.5;

} // namespace

UIButton::UIButton(CGRect frame)
    : UIControl(frame)
{
}

UIButton::UIButton(NSCoder* coder)
    : UIControl(coder)
{
}

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type)
{
    auto button = make<UIButton>();
    button->m_type = type;
    return button;
}

template <class Value>
Value UIButton::valueForState(const std::map<UIControlState, Value>& values, UIControlState state)
{
    auto found = values.find(state);
    if (found != values.end() && found->second)
        return found->second;
    found = values.find(UIControlStateNormal);
    return found != values.end() ? found->second : Value {};
}

void UIButton::setImageForState(std::shared_ptr<UIImage> image, UIControlState state)
{
    m_images[state] = std::move(image);
    updateContent();
}

std::shared_ptr<UIImage> UIButton::imageForState(UIControlState state) const
{
    return valueForState(m_images, state);
}

void UIButton::setTitleForState(const std::string& title, UIControlState state)
{
    m_titles[state] = title;
    updateContent();
}

std::string UIButton::titleForState(UIControlState state) const
{
    auto found = m_titles.find(state);
    if (found != m_titles.end())
        return found->second;
    found = m_titles.find(UIControlStateNormal);
    return found != m_titles.end() ? found->second : std::string();
}

void UIButton::setTitleColorForState(std::shared_ptr<UIColor> color, UIControlState state)
{
    m_titleColors[state] = std::move(color);
    updateContent();
}

std::shared_ptr<UIImageView> UIButton::imageView()
{
    if (!m_imageView) {
        m_imageView = make<UIImageView>();
        m_imageView->setContentMode(UIViewContentMode::Center);
        addSubview(m_imageView);
    }
    return m_imageView;
}

std::shared_ptr<UILabel> UIButton::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = make<UILabel>();
        m_titleLabel->setTextAlignment(NSTextAlignment::Center);
        addSubview(m_titleLabel);
    }
    return m_titleLabel;
}

void UIButton::setAdjustsImageWhenHighlighted(bool adjusts)
{
    m_adjustsImageWhenHighlighted = adjusts;
    updateContent();
}

void UIButton::stateDidChange()
{
    updateContent();
}

void UIButton::updateContent()
{
    auto image = currentImage();
    if (image || m_imageView) {
        imageView()->setImage(image);
        bool dimmed = isHighlighted() && m_adjustsImageWhenHighlighted;
        m_imageView->setAlpha(dimmed ? kHighlightedImageAlpha : 1);
    }
    auto title = titleForState(state());
    if (!title.empty() || m_titleLabel) {
        titleLabel()->setText(title);
        auto color = valueForState(m_titleColors, state());
        m_titleLabel->setTextColor(color ? color : (m_type == UIButtonType::System ? tintColor() : UIColor::whiteColor()));
    }
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

CGSize UIButton::intrinsicContentSize() const
{
    CGSize image = m_imageView && m_imageView->image() ? m_imageView->image()->size() : CGSizeZero;
    CGSize title = m_titleLabel && !m_titleLabel->text().empty() ? m_titleLabel->intrinsicContentSize() : CGSizeZero;
    return { image.width + title.width, std::max(image.height, title.height) };
}

// The image, then the title, side by side, placed across the bounds by the
// content alignment (left to right, so leading is left) and centred down.
void UIButton::layoutSubviews()
{
    UIControl::layoutSubviews();
    CGRect b = bounds();
    CGSize image = m_imageView && m_imageView->image() ? m_imageView->image()->size() : CGSizeZero;
    CGSize title = m_titleLabel && !m_titleLabel->text().empty() ? m_titleLabel->intrinsicContentSize() : CGSizeZero;
    CGFloat spare = b.size.width - image.width - title.width;
    CGFloat x = spare / 2;
    switch (contentHorizontalAlignment()) {
    case UIControlContentHorizontalAlignment::Left:
    case UIControlContentHorizontalAlignment::Leading:
        x = 0;
        break;
    case UIControlContentHorizontalAlignment::Right:
    case UIControlContentHorizontalAlignment::Trailing:
        x = spare;
        break;
    case UIControlContentHorizontalAlignment::Center:
    case UIControlContentHorizontalAlignment::Fill:
        break;
    }
    if (m_imageView)
        m_imageView->setFrame(CGRectMake(x, (b.size.height - image.height) / 2, image.width, image.height));
    if (m_titleLabel)
        m_titleLabel->setFrame(CGRectMake(x + image.width, (b.size.height - title.height) / 2, title.width, title.height));
}
