#include "UIKit/Graphics/UIImage.h"

#include "CoreGraphics/SymbolFont.h"
#include "CoreImage/CIContext.h"
#include "Foundation/NSBundle.h"

#include <map>
#include <mutex>
#include <sstream>

namespace {

constexpr CGFloat defaultSymbolPointSize = 17;
// Symbols are drawn once, sharp enough for every screen scale.
constexpr CGFloat symbolScale = 3;

// From the stored bitmap's unit square to where it shows upright in the unit square.
CGAffineTransform storedToUpright(UIImageOrientation orientation)
{
    switch (orientation) {
    case UIImageOrientation::up:
        return CGAffineTransformIdentity;
    case UIImageOrientation::down:
        return { -1, 0, 0, -1, 1, 1 };
    case UIImageOrientation::left:
        return { 0, -1, 1, 0, 0, 1 };
    case UIImageOrientation::right:
        return { 0, 1, -1, 0, 1, 0 };
    case UIImageOrientation::upMirrored:
        return { -1, 0, 0, 1, 1, 0 };
    case UIImageOrientation::downMirrored:
        return { 1, 0, 0, -1, 0, 1 };
    case UIImageOrientation::leftMirrored:
        return { 0, 1, 1, 0, 0, 0 };
    case UIImageOrientation::rightMirrored:
        return { 0, -1, -1, 0, 1, 1 };
    }
    return CGAffineTransformIdentity;
}

std::string withoutPNGExtension(const std::string& name)
{
    const std::string extension = ".png";
    if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        return name.substr(0, name.size() - extension.size());
    return name;
}

std::shared_ptr<UIImage> loadAsset(const std::string& name)
{
    auto bundle = NSBundle::mainBundle();
    for (int scale = 3; scale >= 1; --scale) {
        std::string file = scale == 1 ? name : name + "@" + std::to_string(scale) + "x";
        std::string path = bundle->pathForResource(file, "png", "Assets");
        if (path.empty())
            continue;
        auto bitmap = CGImage::fromPNGFile(path);
        return bitmap ? make<UIImage>(bitmap, scale) : nullptr;
    }
    return nullptr;
}

CGFloat validScale(CGFloat scale)
{
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

// One context for every recipe drawn, so its working buffers are reused.
CIContext& drawingContext()
{
    static const std::shared_ptr<CIContext> context = CIContext::context();
    return *context;
}

} // namespace

UIImage::UIImage() = default;

UIImage::UIImage(std::shared_ptr<::CGImage> image, CGFloat scale, UIImageOrientation orientation)
    : m_image(std::move(image))
    , m_scale(validScale(scale))
    , m_orientation(orientation)
{
}

UIImage::UIImage(std::shared_ptr<::CIImage> recipe, CGFloat scale, UIImageOrientation orientation)
    : m_recipe(std::move(recipe))
    , m_scale(validScale(scale))
    , m_orientation(orientation)
{
}

std::shared_ptr<UIImage> UIImage::imageWithCGImage(std::shared_ptr<::CGImage> image, CGFloat scale, UIImageOrientation orientation)
{
    return make<UIImage>(std::move(image), scale, orientation);
}

std::shared_ptr<UIImage> UIImage::imageWithCIImage(std::shared_ptr<::CIImage> recipe, CGFloat scale, UIImageOrientation orientation)
{
    return make<UIImage>(std::move(recipe), scale, orientation);
}

std::shared_ptr<UIImage> UIImage::imageNamed(const std::string& name)
{
    // Asset images are loaded once and kept, as the platform caches them:
    // the app's few assets are small, and some are drawn on every export.
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<UIImage>> cache;
    std::string key = withoutPNGExtension(name);
    if (key.empty())
        return nullptr;
    std::lock_guard guard(lock);
    if (auto cached = cache[key])
        return cached;
    auto image = loadAsset(key);
    if (image)
        cache[key] = image;
    return image;
}

std::shared_ptr<UIImage> UIImage::systemImageNamed(const std::string& name, std::shared_ptr<UIImageSymbolConfiguration> configuration)
{
    CGFloat pointSize = configuration && configuration->pointSize() > 0 ? configuration->pointSize() : defaultSymbolPointSize;
    CGFloat weight = configuration ? configuration->fontWeight() : 0;
    auto bitmap = SymbolFont::render(name, pointSize, weight, symbolScale);
    if (!bitmap)
        return nullptr;
    auto image = make<UIImage>(bitmap, symbolScale);
    image->m_renderingMode = UIImageRenderingMode::alwaysTemplate;
    image->m_isSymbol = true;
    return image;
}

bool UIImage::isSideways() const
{
    switch (m_orientation) {
    case UIImageOrientation::left:
    case UIImageOrientation::right:
    case UIImageOrientation::leftMirrored:
    case UIImageOrientation::rightMirrored:
        return true;
    default:
        return false;
    }
}

CGSize UIImage::size() const
{
    CGSize pixels = CGSizeZero;
    if (m_image)
        pixels = { CGFloat(m_image->width()), CGFloat(m_image->height()) };
    else if (m_recipe && !CGRectIsInfinite(m_recipe->extent()))
        pixels = m_recipe->extent().size;
    CGSize stored { pixels.width / m_scale, pixels.height / m_scale };
    return isSideways() ? CGSize { stored.height, stored.width } : stored;
}

std::shared_ptr<UIImage> UIImage::copyWith(UIImageRenderingMode mode) const
{
    auto copy = m_image ? make<UIImage>(m_image, m_scale, m_orientation) : make<UIImage>(m_recipe, m_scale, m_orientation);
    copy->m_renderingMode = mode;
    copy->m_isSymbol = m_isSymbol;
    return copy;
}

std::shared_ptr<UIImage> UIImage::imageWithRenderingMode(UIImageRenderingMode mode) const
{
    return copyWith(mode);
}

bool UIImage::isTemplate() const
{
    return m_renderingMode == UIImageRenderingMode::alwaysTemplate
        || (m_renderingMode == UIImageRenderingMode::automatic && m_isSymbol);
}

void UIImage::applyOrientation(CGContext& context, CGRect rect) const
{
    rect = CGRectStandardize(rect);
    context.translateCTM(rect.origin.x, rect.origin.y);
    context.scaleCTM(rect.size.width, rect.size.height);
    context.concatCTM(storedToUpright(m_orientation));
}

CGSize UIImage::recipePixelsFor(const CGContext& context, CGRect rect) const
{
    return pixelsFor(context, rect, m_recipe->extent().size);
}

CGSize UIImage::pixelsFor(const CGContext& context, CGRect rect, CGSize full) const
{
    // The rectangle's sides measured in the target's pixels, through the current transform.
    CGAffineTransform ctm = context.CTM();
    CGFloat across = std::fabs(rect.size.width) * std::hypot(ctm.a, ctm.b) * context.scale();
    CGFloat down = std::fabs(rect.size.height) * std::hypot(ctm.c, ctm.d) * context.scale();
    if (isSideways())
        std::swap(across, down);
    return { std::ceil(std::min(across, full.width)), std::ceil(std::min(down, full.height)) };
}

// A photo shown at less than half its size is drawn from a copy shrunk to
// the pixels it covers (averaged in linear light, on the filter engine's
// threads), kept until it is shown at another size: resampling a 12 MP
// bitmap at every drawing is what costs.
// Drawing is always source-over: a bitmap without ink leaves the context
// as it was, and is not even shrunk for it.
bool UIImage::isInkless() const
{
    return m_image && !m_image->hasInk();
}

std::shared_ptr<::CGImage> UIImage::shrunkBitmapFor(const CGContext& context, CGRect rect) const
{
    CGSize full { double(m_image->width()), double(m_image->height()) };
    CGSize pixels = pixelsFor(context, rect, full);
    if (m_isSymbol || pixels.width * 2 > full.width || pixels.height * 2 > full.height || pixels.width < 1 || pixels.height < 1)
        return m_image;
    std::lock_guard guard(m_renderedLock);
    if (!m_rendered || m_rendered->width() != pixels.width || m_rendered->height() != pixels.height)
        m_rendered = drawingContext().render(CIImage::imageWithCGImage(m_image), CGRectMake(0, 0, full.width, full.height), pixels);
    return m_rendered ? m_rendered : m_image;
}

std::shared_ptr<::CGImage> UIImage::bitmapForDrawing(const CGContext& context, CGRect rect) const
{
    if (m_image)
        return shrunkBitmapFor(context, rect);
    if (!m_recipe || CGRectIsInfinite(m_recipe->extent()) || CGRectIsEmpty(m_recipe->extent()))
        return m_image;
    CGSize pixels = recipePixelsFor(context, rect);
    std::lock_guard guard(m_renderedLock);
    if (!m_rendered || m_rendered->width() != pixels.width || m_rendered->height() != pixels.height)
        m_rendered = drawingContext().render(m_recipe, m_recipe->extent(), pixels);
    return m_rendered;
}

void UIImage::drawInRect(CGContext& context, CGRect rect) const
{
    if (CGRectIsEmpty(rect) || isInkless())
        return;
    if (drawVisiblePartOfRecipe(context, rect))
        return;
    auto bitmap = bitmapForDrawing(context, rect);
    if (!bitmap)
        return;
    context.saveGState();
    applyOrientation(context, rect);
    context.drawImage(*bitmap, CGRectMake(0, 0, 1, 1));
    context.restoreGState();
}

void UIImage::drawAtPoint(CGContext& context, CGPoint point) const
{
    drawInRect(context, { point, size() });
}

void UIImage::drawTemplateInRect(CGContext& context, CGRect rect, const CGColor& tint) const
{
    if (CGRectIsEmpty(rect) || isInkless())
        return;
    auto bitmap = bitmapForDrawing(context, rect);
    if (!bitmap)
        return;
    context.saveGState();
    applyOrientation(context, rect);
    context.fillImageMask(*bitmap, CGRectMake(0, 0, 1, 1), tint);
    context.restoreGState();
}

// Where the clip lets only a small part of a recipe show (a brush stroke
// over a full-size picture), only that part is computed, and kept nowhere:
// the kept computation is for the whole picture, as the screen draws it.
bool UIImage::drawVisiblePartOfRecipe(CGContext& context, CGRect rect) const
{
    if (!m_recipe || CGRectIsInfinite(m_recipe->extent()) || CGRectIsEmpty(m_recipe->extent()))
        return false;
    CGSize pixels = recipePixelsFor(context, rect);
    context.saveGState();
    applyOrientation(context, rect);
    auto part = visiblePixels(context.clipBoundingBox(), pixels);
    bool small = part && part->size.width * part->size.height * 4 < pixels.width * pixels.height * 3;
    if (small) {
        CGRect extent = m_recipe->extent();
        CGFloat perX = pixels.width / extent.size.width, perY = pixels.height / extent.size.height;
        CGRect fromRect { { extent.origin.x + part->origin.x / perX, CGRectGetMaxY(extent) - CGRectGetMaxY(*part) / perY },
            { part->size.width / perX, part->size.height / perY } };
        if (auto bitmap = drawingContext().render(m_recipe, fromRect, part->size))
            context.drawImage(*bitmap, CGRectMake(part->origin.x / pixels.width, part->origin.y / pixels.height,
                                           part->size.width / pixels.width, part->size.height / pixels.height));
    }
    context.restoreGState();
    return small || !part;
}

// The whole pixels of a grid over the unit square that the clip reaches,
// one more on each side for the resampling; none when it reaches none.
std::optional<CGRect> UIImage::visiblePixels(CGRect clipInUnitSquare, CGSize pixels)
{
    CGRect visible = CGRectIntersection(clipInUnitSquare, CGRectMake(0, 0, 1, 1));
    if (CGRectIsEmpty(visible))
        return std::nullopt;
    CGFloat left = std::max(0.0, std::floor(CGRectGetMinX(visible) * pixels.width) - 1);
    CGFloat top = std::max(0.0, std::floor(CGRectGetMinY(visible) * pixels.height) - 1);
    CGFloat right = std::min(pixels.width, std::ceil(CGRectGetMaxX(visible) * pixels.width) + 1);
    CGFloat bottom = std::min(pixels.height, std::ceil(CGRectGetMaxY(visible) * pixels.height) + 1);
    return CGRectMake(left, top, right - left, bottom - top);
}

std::string UIImage::description() const
{
    std::ostringstream out;
    CGSize points = size();
    out << "<UIImage: " << points.width << " x " << points.height << " @" << m_scale << "x";
    if (m_isSymbol)
        out << " symbol";
    if (m_recipe)
        out << " recipe";
    out << ">";
    return out.str();
}

std::shared_ptr<CIImage> CIImageFromUIImage(const UIImage& image)
{
    return CIImage::imageWithCGImage(image.CGImage());
}
