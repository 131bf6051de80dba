#include "UIKit/UIGraphics.h"

#include "CoreGraphics/CGContext.h"
#include "UIKit/Graphics/UIImage.h"
#include "UIKit/UIScreen.h"

#include <cmath>
#include <vector>

namespace {

struct ImageContext {
    std::shared_ptr<CGContext> context;
    CGFloat scale = 1;
};

// One stack per thread, as drawing may happen on several at once.
std::vector<ImageContext>& contextStack()
{
    thread_local std::vector<ImageContext> stack;
    return stack;
}

std::shared_ptr<CGContext> openBitmap(CGSize size, bool opaque, CGFloat scale)
{
    if (!(size.width > 0) || !(size.height > 0) || !(scale > 0))
        return nullptr;
    long width = std::lround(size.width * scale);
    long height = std::lround(size.height * scale);
    if (width <= 0 || height <= 0)
        return nullptr;
    return CGContext::bitmap(static_cast<int>(width), static_cast<int>(height), scale, opaque);
}

} // namespace

void UIGraphicsBeginImageContext(CGSize size)
{
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
}

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale)
{
    if (scale == 0)
        scale = UIScreen::mainScreen()->scale();
    contextStack().push_back({ openBitmap(size, opaque, scale), scale });
}

CGContext* UIGraphicsGetCurrentContext()
{
    auto& stack = contextStack();
    return stack.empty() ? nullptr : stack.back().context.get();
}

std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext()
{
    auto& stack = contextStack();
    if (stack.empty() || !stack.back().context)
        return nullptr;
    auto bitmap = stack.back().context->makeImage();
    return bitmap ? make<UIImage>(bitmap, stack.back().scale) : nullptr;
}

void UIGraphicsEndImageContext()
{
    auto& stack = contextStack();
    if (!stack.empty())
        stack.pop_back();
}
