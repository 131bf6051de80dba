#pragma once

#include "CoreGraphics/CGImage.h"
#include "CoreImage/RecipeStep.h"
#include "CoreImage/ScratchBuffers.h"

#include <memory>
#include <optional>
#include <vector>

class CIImage;
class RecipeSource;

// Computes a rectangle of a recipe into a bitmap of a given size, at the
// resolution that size asks for. The output is cut into horizontal strips
// small enough for a bounded working buffer; each strip runs the whole chain
// inside one raster: the source writes the pixels the filters need, then
// each filter, bottom to top, turns its input rectangle into its output
// rectangle in place.
class RecipeRenderer {
public:
    // Working pixels a strip aims for: 128 MiB of float pixels.
    static constexpr long long defaultStripPixels = 8LL << 20;
    // Where margins are thin, strips small enough to stay in one core's
    // cache through the whole chain (1.5 MiB), computed side by side; 0 for none.
    static constexpr long long defaultCachedStripPixels = 96LL << 10;
    // A cached strip at least this many times as tall as its margin.
    static constexpr long long marginsPerCachedStrip = 4;

    explicit RecipeRenderer(
        ScratchBuffers& scratch, long long stripPixels = defaultStripPixels, long long cachedStripPixels = defaultCachedStripPixels);

    // None, with a message on stderr, when it cannot be computed.
    std::shared_ptr<CGImage> render(const CIImage& image, CGRect fromRect, int width, int height);

private:
    struct Stage {
        const RecipeStep* step;
        CGRect inputExtent;
        CGRect outputExtent;
    };
    struct StagePlan {
        PixelRect requested; // what the stage above reads
        PixelRect produced;  // the part of it inside the stage's extent
        PixelRect input;     // what the stage reads to produce it
    };
    struct StripPlan {
        std::vector<StagePlan> stages; // top first; stages needing nothing are left out
        PixelRect sourceRect;
        PixelRect bounds;
    };

    // The chain below a stage, seen in another working space.
    RecipeRenderer(ScratchBuffers& scratch, std::vector<Stage> stages, const RecipeSource* source, const WorkingSpace& space);

    StripPlan plan(const PixelRect& strip) const;
    struct Strips {
        long long rows;
        bool sideBySide;
    };
    Strips stripsOf(long long width, long long height) const;
    std::optional<ScratchRaster> renderRaster(const PixelRect& rect);
    bool runChain(Raster& raster, const StripPlan& strip);
    void encode(const Raster& raster, const PixelRect& strip, std::uint8_t* pixels, std::size_t bytesPerRow, long long height) const;
    StepContext contextOf(std::size_t stage) const;
    RecipeRenderer below(std::size_t stage, const WorkingSpace& space) const;

    ScratchBuffers& m_scratch;
    long long m_stripPixels;
    long long m_cachedStripPixels;
    WorkingSpace m_space;
    std::vector<Stage> m_stages; // top first
    const RecipeSource* m_source = nullptr;
};
