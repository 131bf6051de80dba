#include "CoreImage/FilterDescription.h"

#include "CoreGraphics/NSValue.h"
#include "CoreImage/AffineClampStep.h"
#include "CoreImage/CIFilter.h"
#include "CoreImage/CIVector.h"
#include "CoreImage/ColorMonochromeStep.h"
#include "CoreImage/ExposureAdjustStep.h"
#include "CoreImage/GaussianBlurStep.h"
#include "CoreImage/HexagonalPixellateStep.h"
#include "CoreImage/PixellateStep.h"
#include "CoreImage/SepiaToneStep.h"
#include "CoreImage/VignetteStep.h"
#include "Foundation/NSNumber.h"

#include <cmath>

namespace {

using Values = FilterDescription::Values;

// Below these the filters return their input unchanged.
constexpr double smallestBlurRadius = 0.16;
constexpr double smallestIntensity = 0.01;
// A cell is at least a pixel.
constexpr double smallestCell = 1;

bool isImage(const id& value)
{
    return std::dynamic_pointer_cast<CIImage>(value) != nullptr;
}

bool isNumber(const id& value)
{
    auto number = std::dynamic_pointer_cast<NSNumber>(value);
    return number && std::isfinite(number->doubleValue());
}

bool isPoint(const id& value)
{
    auto vector = std::dynamic_pointer_cast<CIVector>(value);
    return vector && vector->count() >= 2 && std::isfinite(vector->X()) && std::isfinite(vector->Y());
}

bool isColor(const id& value)
{
    return std::dynamic_pointer_cast<CIColor>(value) != nullptr;
}

bool isInvertibleTransform(const id& value)
{
    auto boxed = std::dynamic_pointer_cast<NSValue>(value);
    if (!boxed || !boxed->holdsCGAffineTransform())
        return false;
    CGAffineTransform t = boxed->CGAffineTransformValue();
    double determinant = t.a * t.d - t.b * t.c;
    return std::isfinite(determinant) && determinant != 0 && std::isfinite(t.tx) && std::isfinite(t.ty);
}

double number(const Values& values, const char* key)
{
    return std::static_pointer_cast<NSNumber>(values.at(key))->doubleValue();
}

CGPoint point(const Values& values, const char* key)
{
    return std::static_pointer_cast<CIVector>(values.at(key))->CGPointValue();
}

const CIColor& color(const Values& values, const char* key)
{
    return *std::static_pointer_cast<CIColor>(values.at(key));
}

CGAffineTransform transform(const Values& values, const char* key)
{
    return std::static_pointer_cast<NSValue>(values.at(key))->CGAffineTransformValue();
}

std::shared_ptr<CIImage> same(const CIImage& input)
{
    return std::const_pointer_cast<CIImage>(std::static_pointer_cast<const CIImage>(input.shared_from_this()));
}

FilterDescription::Input image()
{
    return { kCIInputImageKey, nullptr, isImage };
}

FilterDescription::Input numberInput(const char* key, double defaultValue)
{
    return { key, NSNumber::numberWithDouble(defaultValue), isNumber };
}

FilterDescription::Input centre()
{
    return { kCIInputCenterKey, CIVector::vectorWithXY(150, 150), isPoint };
}

std::shared_ptr<CIImage> affineClamp(const CIImage& input, const Values& values)
{
    CGAffineTransform t = transform(values, kCIInputTransformKey);
    if (CGAffineTransformIsIdentity(t) && CGRectIsInfinite(input.extent()))
        return same(input);
    if (CGAffineTransformIsIdentity(t))
        return input.imageByClampingToExtent();
    return input.imageByApplyingStep(std::make_shared<AffineClampStep>(t));
}

std::shared_ptr<CIImage> gaussianBlur(const CIImage& input, const Values& values)
{
    double radius = number(values, kCIInputRadiusKey);
    if (radius < smallestBlurRadius)
        return same(input);
    return input.imageByApplyingStep(std::make_shared<GaussianBlurStep>(radius));
}

std::shared_ptr<CIImage> pixellate(const CIImage& input, const Values& values)
{
    double scale = std::max(smallestCell, number(values, kCIInputScaleKey));
    return input.imageByApplyingStep(std::make_shared<PixellateStep>(scale, point(values, kCIInputCenterKey)));
}

std::shared_ptr<CIImage> hexagonalPixellate(const CIImage& input, const Values& values)
{
    double scale = std::max(smallestCell, number(values, kCIInputScaleKey));
    return input.imageByApplyingStep(std::make_shared<HexagonalPixellateStep>(scale, point(values, kCIInputCenterKey)));
}

std::shared_ptr<CIImage> sepiaTone(const CIImage& input, const Values& values)
{
    double intensity = number(values, kCIInputIntensityKey);
    if (intensity < smallestIntensity)
        return same(input);
    return input.imageByApplyingStep(std::make_shared<SepiaToneStep>(intensity));
}

std::shared_ptr<CIImage> vignette(const CIImage& input, const Values& values)
{
    double intensity = number(values, kCIInputIntensityKey);
    if (intensity < smallestIntensity || CGRectIsInfinite(input.extent()))
        return same(input);
    return input.imageByApplyingStep(std::make_shared<VignetteStep>(intensity, number(values, kCIInputRadiusKey)));
}

std::shared_ptr<CIImage> exposureAdjust(const CIImage& input, const Values& values)
{
    return input.imageByApplyingStep(std::make_shared<ExposureAdjustStep>(number(values, kCIInputEVKey)));
}

std::shared_ptr<CIImage> colorMonochrome(const CIImage& input, const Values& values)
{
    auto step = std::make_shared<ColorMonochromeStep>(color(values, kCIInputColorKey), number(values, kCIInputIntensityKey));
    return input.imageByApplyingStep(step);
}

std::map<std::string, FilterDescription> catalogue()
{
    using Input = FilterDescription::Input;
    const Input identity { kCIInputTransformKey, NSValue::valueWithCGAffineTransform(CGAffineTransformIdentity), isInvertibleTransform };
    const Input defaultColour { kCIInputColorKey, CIColor::colorWithRed(0.6, 0.45, 0.3), isColor };
    std::map<std::string, FilterDescription> filters;
    filters.emplace("CIAffineClamp", FilterDescription({ image(), identity }, affineClamp));
    filters.emplace("CIGaussianBlur", FilterDescription({ image(), numberInput(kCIInputRadiusKey, 10) }, gaussianBlur));
    filters.emplace("CIPixellate", FilterDescription({ image(), numberInput(kCIInputScaleKey, 8), centre() }, pixellate));
    filters.emplace("CIHexagonalPixellate", FilterDescription({ image(), numberInput(kCIInputScaleKey, 8), centre() }, hexagonalPixellate));
    filters.emplace("CISepiaTone", FilterDescription({ image(), numberInput(kCIInputIntensityKey, 1) }, sepiaTone));
    filters.emplace("CIVignette",
        FilterDescription({ image(), numberInput(kCIInputIntensityKey, 0), numberInput(kCIInputRadiusKey, 1) }, vignette));
    filters.emplace("CIExposureAdjust", FilterDescription({ image(), numberInput(kCIInputEVKey, 0) }, exposureAdjust));
    filters.emplace("CIColorMonochrome", FilterDescription({ image(), defaultColour, numberInput(kCIInputIntensityKey, 1) }, colorMonochrome));
    return filters;
}

} // namespace

FilterDescription::FilterDescription(std::vector<Input> inputs, Builder builder)
    : m_inputs(std::move(inputs))
    , m_builder(std::move(builder))
{
}

const FilterDescription* FilterDescription::named(const std::string& name)
{
    static const std::map<std::string, FilterDescription> filters = catalogue();
    auto found = filters.find(name);
    return found == filters.end() ? nullptr : &found->second;
}

const FilterDescription::Input* FilterDescription::input(const std::string& key) const
{
    for (const auto& candidate : m_inputs) {
        if (candidate.key == key)
            return &candidate;
    }
    return nullptr;
}
