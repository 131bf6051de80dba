#include "PhotosUI/StripJPEGEncoder.h"

#include "Foundation/KernelThreads.h"
#include "PhotosUI/JPEGStripJoiner.h"
#include "PhotosUI/VipsCall.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// A strip of 16 rows is whole MCU rows both with and without subsampled chroma.
constexpr int kMcuRowsStep = 16;
constexpr int kSubsampledChromaBelowQuality = 90;
// Below this, splitting saves less than it costs to start the strips.
constexpr long kSmallestSplitPicture = 1'000'000;

int roundedUpToMcuRows(int rows)
{
    return (std::max(rows, 1) + kMcuRowsStep - 1) / kMcuRowsStep * kMcuRowsStep;
}

struct GFree {
    void operator()(void* buffer) const { g_free(buffer); }
};

} // namespace

struct StripJPEGEncoder::EncodedStrip {
    std::unique_ptr<void, GFree> buffer;
    std::size_t length = 0;

    JPEGStripJoiner::Strip bytes() const { return { static_cast<const std::uint8_t*>(buffer.get()), length }; }
};

StripJPEGEncoder::StripJPEGEncoder(int quality)
    : m_quality(std::clamp(quality, 1, 100))
{
}

int StripJPEGEncoder::stripHeightFor(int width, int height)
{
    if (long(width) * height < kSmallestSplitPicture)
        return 0;
    auto strips = static_cast<int>(KernelThreads::threadCount());
    int stripHeight = roundedUpToMcuRows((height + strips - 1) / strips);
    return stripHeight < height ? stripHeight : 0;
}

std::vector<std::uint8_t> StripJPEGEncoder::encode(const vips::VImage& picture) const
{
    int stripHeight = stripHeightFor(picture.width(), picture.height());
    return stripHeight > 0 ? encodeInStrips(picture, stripHeight) : encodeWhole(picture);
}

std::vector<std::uint8_t> StripJPEGEncoder::encodeInStrips(const vips::VImage& picture, int stripHeight) const
{
    int height = picture.height();
    stripHeight = roundedUpToMcuRows(stripHeight);
    std::vector<std::optional<EncodedStrip>> strips(static_cast<std::size_t>((height + stripHeight - 1) / stripHeight));
    KernelThreads::parallelFor(strips.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t index = begin; index < end; ++index) {
            int firstRow = static_cast<int>(index) * stripHeight;
            int rowCount = std::min(stripHeight, height - firstRow);
            // A strip that fails leaves the picture to the single call below,
            // which reports the failure if it is the picture's.
            try {
                strips[index] = encodeStrip(picture, firstRow, rowCount);
            } catch (const vips::VError&) {
            }
        }
    });
    std::vector<JPEGStripJoiner::Strip> encoded;
    for (const auto& strip : strips) {
        if (strip)
            encoded.push_back(strip->bytes());
    }
    if (encoded.size() == strips.size()) {
        if (auto joined = JPEGStripJoiner::join(encoded))
            return std::move(*joined);
    }
    vips_error_clear();
    return encodeWhole(picture);
}

StripJPEGEncoder::EncodedStrip StripJPEGEncoder::encodeStrip(const vips::VImage& picture, int firstRow, int rowCount) const
{
    vips::VImage strip = VipsCall::run([&](VipsImage** out) {
        return vips_extract_area(picture.get_image(), out, 0, firstRow, picture.width(), rowCount, nullptr);
    });
    int mcusPerRow = (picture.width() + mcuWidth() - 1) / mcuWidth();
    void* buffer = nullptr;
    std::size_t length = 0;
    int status = vips_jpegsave_buffer(strip.get_image(), &buffer, &length, "Q", m_quality, "strip", TRUE, "subsample_mode",
        subsamplesChroma() ? VIPS_FOREIGN_SUBSAMPLE_ON : VIPS_FOREIGN_SUBSAMPLE_OFF, "optimize_coding", FALSE, "interlace", FALSE,
        "restart_interval", mcusPerRow, nullptr);
    if (status != 0)
        throw vips::VError();
    return { std::unique_ptr<void, GFree>(buffer), length };
}

std::vector<std::uint8_t> StripJPEGEncoder::encodeWhole(const vips::VImage& picture) const
{
    void* buffer = nullptr;
    std::size_t length = 0;
    int status = vips_jpegsave_buffer(picture.get_image(), &buffer, &length, "Q", m_quality, "strip", TRUE, "subsample_mode",
        subsamplesChroma() ? VIPS_FOREIGN_SUBSAMPLE_ON : VIPS_FOREIGN_SUBSAMPLE_OFF, nullptr);
    if (status != 0)
        throw vips::VError();
    EncodedStrip whole { std::unique_ptr<void, GFree>(buffer), length };
    JPEGStripJoiner::Strip bytes = whole.bytes();
    return { bytes.begin(), bytes.end() };
}

bool StripJPEGEncoder::subsamplesChroma() const
{
    return m_quality < kSubsampledChromaBelowQuality;
}

int StripJPEGEncoder::mcuWidth() const
{
    return subsamplesChroma() ? 16 : 8;
}
