#include "CoreImage/CIContext.h"

#include "CoreImage/RecipeRenderer.h"
#include "CoreImage/ReducedBitmapCache.h"

#include <cmath>
#include <iostream>

namespace {

// A bitmap side the drawing library accepts, and 1 GiB of output at most.
constexpr double maximumSide = 32767;
constexpr double maximumOutputPixels = double(1 << 28);
// Rectangles within four billion pixels of the origin: beyond that, cell
// and pixel indices of the kernels would no longer be exact.
constexpr double farthestEdge = 4294967296.0;

bool isRenderable(CGRect rect)
{
    auto near = [](double value) { return std::fabs(value) <= farthestEdge; };
    return near(rect.origin.x) && near(rect.origin.y) && near(CGRectGetMaxX(rect)) && near(CGRectGetMaxY(rect)) && !CGRectIsEmpty(rect);
}

bool isOutputSize(double width, double height)
{
    return width >= 1 && height >= 1 && width <= maximumSide && height <= maximumSide && width * height <= maximumOutputPixels;
}

} // namespace

std::shared_ptr<CIContext> CIContext::context()
{
    return make<CIContext>();
}

std::shared_ptr<::CGImage> CIContext::createCGImage(const std::shared_ptr<CIImage>& image, CGRect fromRect)
{
    fromRect = CGRectStandardize(fromRect);
    if (!isRenderable(fromRect))
        return nullptr;
    CGSize pixels { std::max(1.0, std::round(fromRect.size.width)), std::max(1.0, std::round(fromRect.size.height)) };
    return render(image, fromRect, pixels);
}

std::shared_ptr<::CGImage> CIContext::render(const std::shared_ptr<CIImage>& image, CGRect fromRect, CGSize outputPixels)
{
    fromRect = CGRectStandardize(fromRect);
    if (!image || !isRenderable(fromRect))
        return nullptr;
    double width = std::round(outputPixels.width), height = std::round(outputPixels.height);
    if (!isOutputSize(width, height)) {
        std::cerr << "CIContext: cannot render into " << outputPixels.width << " x " << outputPixels.height << " pixels\n";
        return nullptr;
    }
    return RecipeRenderer(m_scratch).render(*image, fromRect, int(width), int(height));
}

void CIContext::clearCaches()
{
    m_scratch.clear();
    ReducedBitmapCache::clear();
}
