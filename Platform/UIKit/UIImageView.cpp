#include "UIKit/UIImageView.h"

#include "CoreGraphics/CGContext.h"
#include "UIKit/Graphics/UIImage.h"

#include <algorithm>

namespace {

// Symbols are templates unless asked to keep their own colours.
bool drawsAsTemplate(const UIImage& image)
{
    return image.renderingMode() == UIImageRenderingMode::alwaysTemplate
        || (image.isSymbolImage() && image.renderingMode() == UIImageRenderingMode::automatic);
}

} // namespace

UIImageView::UIImageView(CGRect frame)
    : UIView(frame)
{
    setUserInteractionEnabled(false);
}

UIImageView::UIImageView(std::shared_ptr<UIImage> image)
    : UIImageView(CGRectZero)
{
    m_image = std::move(image);
    if (m_image) {
        CGRect initial = CGRectZero;
        initial.size = m_image->size();
        setFrame(initial);
    }
}

UIImageView::UIImageView(NSCoder*)
    : UIImageView(CGRectZero)
{
}

void UIImageView::setImage(std::shared_ptr<UIImage> image)
{
    if (image == m_image)
        return;
    m_image = std::move(image);
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void UIImageView::setContentMode(UIViewContentMode mode)
{
    UIView::setContentMode(mode);
    setNeedsDisplay();
}

CGSize UIImageView::intrinsicContentSize() const
{
    if (!m_image)
        return { UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric };
    return m_image->size();
}

void UIImageView::tintColorDidChange()
{
    UIView::tintColorDidChange();
    if (m_image && drawsAsTemplate(*m_image))
        setNeedsDisplay();
}

CGRect UIImageView::imageRect() const
{
    CGRect area = bounds();
    area.origin = CGPointZero;
    if (!m_image)
        return area;
    CGSize size = m_image->size();
    if (size.width <= 0 || size.height <= 0)
        return CGRectZero;
    CGFloat widthRatio = area.size.width / size.width;
    CGFloat heightRatio = area.size.height / size.height;
    auto centred = [&area](CGSize drawn) {
        return CGRectMake((area.size.width - drawn.width) / 2, (area.size.height - drawn.height) / 2, drawn.width, drawn.height);
    };
    switch (contentMode()) {
    case UIViewContentMode::ScaleToFill:
    case UIViewContentMode::Redraw:
        return area;
    case UIViewContentMode::ScaleAspectFit: {
        CGFloat ratio = std::min(widthRatio, heightRatio);
        return centred({ size.width * ratio, size.height * ratio });
    }
    case UIViewContentMode::ScaleAspectFill: {
        CGFloat ratio = std::max(widthRatio, heightRatio);
        return centred({ size.width * ratio, size.height * ratio });
    }
    case UIViewContentMode::Center:
        return centred(size);
    case UIViewContentMode::Top:
        return CGRectMake((area.size.width - size.width) / 2, 0, size.width, size.height);
    case UIViewContentMode::Bottom:
        return CGRectMake((area.size.width - size.width) / 2, area.size.height - size.height, size.width, size.height);
    case UIViewContentMode::Left:
        return CGRectMake(0, (area.size.height - size.height) / 2, size.width, size.height);
    case UIViewContentMode::Right:
        return CGRectMake(area.size.width - size.width, (area.size.height - size.height) / 2, size.width, size.height);
    case UIViewContentMode::TopLeft:
        return CGRectMake(0, 0, size.width, size.height);
    case UIViewContentMode::TopRight:
        return CGRectMake(area.size.width - size.width, 0, size.width, size.height);
    case UIViewContentMode::BottomLeft:
        return CGRectMake(0, area.size.height - size.height, size.width, size.height);
    case UIViewContentMode::BottomRight:
        return CGRectMake(area.size.width - size.width, area.size.height - size.height, size.width, size.height);
    }
    return area;
}

// An opaque photo covers exactly where it lands.
std::optional<CGRect> UIImageView::opaqueDrawingRect(const CALayer&) const
{
    if (!m_image || drawsAsTemplate(*m_image) || !m_image->CGImage() || !m_image->CGImage()->isOpaque())
        return std::nullopt;
    return imageRect();
}

std::optional<CGRect> UIImageView::drawingRect(const CALayer&) const
{
    return m_image ? imageRect() : CGRectZero;
}

// A template image is painted in the tint colour through its alpha.
void UIImageView::drawRect(CGContext& context, CGRect)
{
    if (!m_image)
        return;
    CGRect target = imageRect();
    if (drawsAsTemplate(*m_image))
        m_image->drawTemplateInRect(context, target, tintColor()->CGColor());
    else
        m_image->drawInRect(context, target);
}
