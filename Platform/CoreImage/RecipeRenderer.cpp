#include "CoreImage/RecipeRenderer.h"

#include "CoreImage/CIImage.h"
#include "CoreImage/RecipeSource.h"
#include "CoreImage/SRGBTransfer.h"

#include <algorithm>
#include <atomic>

RecipeRenderer::RecipeRenderer(ScratchBuffers& scratch, long long stripPixels, long long cachedStripPixels)
    : m_scratch(scratch)
    , m_stripPixels(stripPixels)
    , m_cachedStripPixels(cachedStripPixels)
{
}

RecipeRenderer::RecipeRenderer(ScratchBuffers& scratch, std::vector<Stage> stages, const RecipeSource* source, const WorkingSpace& space)
    : m_scratch(scratch)
    , m_stripPixels(defaultStripPixels)
    , m_cachedStripPixels(defaultCachedStripPixels)
    , m_space(space)
    , m_stages(std::move(stages))
    , m_source(source)
{
}

std::shared_ptr<CGImage> RecipeRenderer::render(const CIImage& image, CGRect fromRect, int width, int height)
{
    m_space = { width / fromRect.size.width, height / fromRect.size.height, 0, 0 };
    m_space.offsetX = -fromRect.origin.x * m_space.scaleX;
    m_space.offsetY = -fromRect.origin.y * m_space.scaleY;
    m_stages.clear();
    const CIImage* level = &image;
    for (; level->step(); level = level->input())
        m_stages.push_back({ level->step(), level->input()->extent(), level->extent() });
    m_source = level->source();

    Strips strips = stripsOf(width, height);
    std::atomic<bool> complete = true;
    auto bitmap = CGImage::create(width, height, [&](std::uint8_t* pixels, std::size_t bytesPerRow) {
        auto renderStrip = [&](long long index) {
            long long top = height - index * strips.rows;
            PixelRect strip { 0, std::max(0LL, top - strips.rows), width, top };
            auto computed = renderRaster(strip);
            if (computed)
                encode(computed->raster(), strip, pixels, bytesPerRow, height);
            else
                complete = false;
        };
        long long count = (height + strips.rows - 1) / strips.rows;
        if (strips.sideBySide) {
            KernelThreads::parallelForWithKernelsInline(static_cast<std::size_t>(count), [&](std::size_t begin, std::size_t end) {
                for (std::size_t index = begin; index < end && complete; ++index)
                    renderStrip(static_cast<long long>(index));
            });
            return;
        }
        for (long long index = 0; index < count && complete; ++index)
            renderStrip(index);
    });
    return complete ? bitmap : nullptr;
}

RecipeRenderer RecipeRenderer::below(std::size_t stage, const WorkingSpace& space) const
{
    return RecipeRenderer(m_scratch, std::vector<Stage>(m_stages.begin() + static_cast<std::ptrdiff_t>(stage) + 1, m_stages.end()), m_source, space);
}

StepContext RecipeRenderer::contextOf(std::size_t stage) const
{
    return {
        m_space,
        m_stages[stage].inputExtent,
        m_scratch,
        [this, stage](const WorkingSpace& space, const PixelRect& rect) { return below(stage, space).renderRaster(rect); },
        [this, stage](const WorkingSpace& space, const PixelRect& rect) { return below(stage, space).plan(rect).bounds.area(); },
    };
}

RecipeRenderer::StripPlan RecipeRenderer::plan(const PixelRect& strip) const
{
    StripPlan result;
    PixelRect requested = strip;
    for (std::size_t index = 0; index < m_stages.size() && !requested.isEmpty(); ++index) {
        const Stage& stage = m_stages[index];
        StagePlan stagePlan { requested, {}, {} };
        if (!CGRectIsEmpty(stage.outputExtent))
            stagePlan.produced = requested.intersection(m_space.pixelsCovering(stage.outputExtent));
        if (!stagePlan.produced.isEmpty())
            stagePlan.input = stage.step->inputRect(stagePlan.produced, contextOf(index));
        result.stages.push_back(stagePlan);
        result.bounds = result.bounds.unionWith(requested);
        requested = stagePlan.input;
    }
    result.sourceRect = requested;
    result.bounds = result.bounds.unionWith(requested);
    return result;
}

RecipeRenderer::Strips RecipeRenderer::stripsOf(long long width, long long height) const
{
    // Rows of margin every strip reads or computes beyond its own, whatever its height.
    PixelRect oneRow = plan({ 0, height - 1, width, height }).bounds;
    long long margin = oneRow.height() - 1;
    for (std::size_t stage = 0; stage < m_stages.size(); ++stage)
        margin = std::min(margin + m_stages[stage].step->rowsComputedApart(contextOf(stage)), height);
    long long cachedRows = m_cachedStripPixels / std::max(1LL, oneRow.width());
    if (cachedRows > 0 && height > cachedRows && margin * marginsPerCachedStrip <= cachedRows)
        return { cachedRows, true };
    PixelRect whole = plan({ 0, 0, width, height }).bounds;
    if (whole.area() <= double(m_stripPixels))
        return { height, false };
    long long fitting = m_stripPixels / std::max(1LL, oneRow.width()) - margin;
    // Strips at least as tall as their margin, or the margins cost more than the strips.
    return { std::clamp(std::max(fitting, std::min(margin, height)), 1LL, height), false };
}

std::optional<ScratchRaster> RecipeRenderer::renderRaster(const PixelRect& rect)
{
    StripPlan stripPlan = plan(rect);
    auto computed = ScratchRaster::allocate(stripPlan.bounds, m_scratch);
    if (computed && !runChain(computed->raster(), stripPlan))
        return std::nullopt;
    return computed;
}

bool RecipeRenderer::runChain(Raster& raster, const StripPlan& strip)
{
    if (!strip.sourceRect.isEmpty()) {
        if (m_source)
            m_source->render(raster, strip.sourceRect, m_space);
        else
            raster.fill(strip.sourceRect, splat(0));
    }
    for (std::size_t index = strip.stages.size(); index-- > 0;) {
        const StagePlan& stage = strip.stages[index];
        if (!stage.produced.isEmpty() && !m_stages[index].step->apply(raster, stage.produced, stage.input, contextOf(index)))
            return false;
        raster.fillOutside(stage.requested, stage.produced, splat(0));
    }
    return true;
}

void RecipeRenderer::encode(const Raster& raster, const PixelRect& strip, std::uint8_t* pixels, std::size_t bytesPerRow, long long height) const
{
    Raster::forEachRow(strip, [&](long long y) {
        // Working rows go up; the bitmap's go down.
        SRGBTransfer::encodeRow(raster.pixel(strip.x0, y), pixels + static_cast<std::size_t>(height - 1 - y) * bytesPerRow, strip.width());
    });
}
