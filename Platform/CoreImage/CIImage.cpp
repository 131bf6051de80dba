#include "CoreImage/CIImage.h"

#include "CoreImage/AffineClampStep.h"
#include "CoreImage/BitmapSource.h"
#include "CoreImage/ColorSource.h"
#include "CoreImage/CropStep.h"

#include <iostream>
#include <sstream>

CIImage::CIImage(std::shared_ptr<::CGImage> bitmap)
{
    if (!bitmap)
        return;
    m_source = std::make_shared<BitmapSource>(std::move(bitmap));
    m_extent = m_source->extent();
}

CIImage::CIImage(Recipe, std::shared_ptr<const RecipeSource> source)
    : m_source(std::move(source))
    , m_extent(m_source->extent())
{
}

CIImage::CIImage(Recipe, std::shared_ptr<const RecipeStep> step, std::shared_ptr<const CIImage> input)
    : m_step(std::move(step))
    , m_input(std::move(input))
    , m_extent(m_step->outputExtent(m_input->extent()))
{
}

std::shared_ptr<CIImage> CIImage::imageWithCGImage(std::shared_ptr<::CGImage> bitmap)
{
    return bitmap ? make<CIImage>(std::move(bitmap)) : nullptr;
}

std::shared_ptr<CIImage> CIImage::imageWithColor(const std::shared_ptr<CIColor>& color)
{
    if (!color)
        return nullptr;
    return std::shared_ptr<CIImage>(new CIImage(Recipe {}, std::make_shared<ColorSource>(*color)));
}

std::shared_ptr<CIImage> CIImage::imageByCroppingToRect(CGRect rect) const
{
    return imageByApplyingStep(std::make_shared<CropStep>(rect));
}

// A bitmap extends its own edges, so that a reduced render of the clamped
// picture is exact at its sides; anything else goes through the clamp step.
std::shared_ptr<CIImage> CIImage::imageByClampingToExtent() const
{
    if (m_source && !m_step) {
        if (auto extended = m_source->extendedPastEdges())
            return std::shared_ptr<CIImage>(new CIImage(Recipe {}, std::move(extended)));
    }
    return imageByApplyingStep(std::make_shared<AffineClampStep>(CGAffineTransformIdentity));
}

std::shared_ptr<CIImage> CIImage::imageByApplyingStep(std::shared_ptr<const RecipeStep> step) const
{
    auto self = std::dynamic_pointer_cast<const CIImage>(weak_from_this().lock());
    if (!self || !step) {
        std::cerr << "CIImage: filters apply only to images held in a shared_ptr\n";
        return nullptr;
    }
    return std::shared_ptr<CIImage>(new CIImage(Recipe {}, std::move(step), std::move(self)));
}

std::string CIImage::description() const
{
    std::ostringstream out;
    out << "<CIImage: ";
    if (CGRectIsInfinite(m_extent))
        out << "infinite extent";
    else
        out << "extent [" << m_extent.origin.x << " " << m_extent.origin.y << " " << m_extent.size.width << " " << m_extent.size.height << "]";
    out << ">";
    return out.str();
}
