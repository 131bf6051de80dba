#include "CoreImage/VignetteStep.h"

#include <algorithm>
#include <cmath>

VignetteStep::VignetteStep(double intensity, double radius)
    : m_intensity(intensity)
    , m_radius(std::clamp(radius, 0.0, 2.0))
{
}

bool VignetteStep::apply(Raster& raster, const PixelRect& output, const PixelRect&, const StepContext& context) const
{
    const CGRect extent = context.inputExtent;
    const double centreX = CGRectGetMidX(extent), centreY = CGRectGetMidY(extent);
    const double reach = 0.5 * std::min(extent.size.width, extent.size.height) * (4 - m_radius);
    const double inverseReachSquared = reach > 0 ? 1 / (reach * reach) : 0;
    const WorkingSpace& space = context.space;
    // Single precision: the light is stored as a float anyway, and the double power costs several times more.
    const auto exponent = static_cast<float>(2 * m_intensity);
    raster.forEachRow(output, [&](long long y) {
        double dy = space.frameworkY(y + 0.5) - centreY;
        Float4* row = raster.pixel(output.x0, y);
        for (long long x = output.x0; x < output.x1; ++x, ++row) {
            double dx = space.frameworkX(x + 0.5) - centreX;
            double falloff = std::max(0.0, 1 - (dx * dx + dy * dy) * inverseReachSquared);
            float light = std::pow(static_cast<float>(falloff), exponent);
            *row *= Float4 { light, light, light, 1 };
        }
    });
    return true;
}
