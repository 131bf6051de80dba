#include "UIKit/UIGraphicsImageRenderer.h"

#include "CoreGraphics/CGContext.h"
#include "UIKit/Graphics/UIImage.h"
#include "UIKit/UIGraphics.h"
#include "UIKit/UIScreen.h"

UIGraphicsImageRenderer::UIGraphicsImageRenderer(CGSize size, CGFloat scale)
    : m_size(size)
    , m_scale(scale > 0 ? scale : UIScreen::mainScreen()->scale())
{
}

std::shared_ptr<UIImage> UIGraphicsImageRenderer::imageWithActions(const std::function<void(CGContext&)>& actions) const
{
    UIGraphicsBeginImageContextWithOptions(m_size, false, m_scale);
    std::shared_ptr<UIImage> image;
    if (auto* context = UIGraphicsGetCurrentContext()) {
        actions(*context);
        // The context ends here, so its pixels need no copy.
        if (auto bitmap = context->takeImage())
            image = make<UIImage>(bitmap, m_scale);
    }
    UIGraphicsEndImageContext();
    return image;
}
