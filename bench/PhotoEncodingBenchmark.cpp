// Saving a 12-megapixel opaque picture as a JPEG, beside libvips alone
// encoding the same picture at the same quality in one call.

#include "CoreGraphics/CGImage.h"
#include "PhotosUI/PhotoEncoder.h"
#include "PhotosUI/VipsStartup.h"
#include "UIKit/Graphics/UIImage.h"

#include <benchmark/benchmark.h>
#include <vips/vips8>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPhotoWidth = 4032;
constexpr int kPhotoHeight = 3024;

// Fine grain and soft detail, as a camera's photo has: it compresses like
// one, unlike flat colour or pure noise.
const vips::VImage& photoLikePicture()
{
    static const vips::VImage picture = [] {
        VipsStartup::ensureStarted();
        auto grain = [](double sigma, double softness) {
            return vips::VImage::gaussnoise(kPhotoWidth, kPhotoHeight, vips::VImage::option()->set("sigma", sigma)).gaussblur(softness);
        };
        std::vector<vips::VImage> channels { grain(40, 1.5), grain(30, 3), grain(20, 6) };
        return vips::VImage::bandjoin(channels)
            .cast(VIPS_FORMAT_UCHAR)
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
            .copy_memory();
    }();
    return picture;
}

std::shared_ptr<UIImage> asOpaquePhoto(const vips::VImage& picture)
{
    vips::VImage rgba = picture.bandjoin_const({ 255 }).copy_memory();
    const auto* pixels = static_cast<const std::uint8_t*>(rgba.data());
    return std::make_shared<UIImage>(CGImage::createFromRGBA(rgba.width(), rgba.height(), pixels, std::size_t(rgba.width()) * 4));
}

void BM_PhotoEncoder_JPEG12MP(benchmark::State& state)
{
    auto photo = asOpaquePhoto(photoLikePicture());
    std::size_t size = 0;
    for (auto _ : state) {
        std::string reason;
        auto encoded = PhotoEncoder::encode(*photo, &reason);
        if (!encoded) {
            state.SkipWithError(reason.c_str());
            return;
        }
        size = encoded->bytes.size();
        benchmark::DoNotOptimize(encoded->bytes.data());
    }
    state.counters["MB"] = double(size) / 1e6;
}
BENCHMARK(BM_PhotoEncoder_JPEG12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: libvips alone, its cache off, from straight RGB already in memory.
void BM_VipsJpegsaveBuffer_JPEG12MP(benchmark::State& state)
{
    const vips::VImage& picture = photoLikePicture();
    vips_cache_set_max(0);
    std::size_t size = 0;
    for (auto _ : state) {
        void* buffer = nullptr;
        if (vips_jpegsave_buffer(picture.get_image(), &buffer, &size, "Q", PhotoEncoder::jpegQuality, "strip", TRUE, nullptr) != 0) {
            state.SkipWithError("libvips could not encode the picture");
            return;
        }
        benchmark::DoNotOptimize(buffer);
        g_free(buffer);
    }
    state.counters["MB"] = double(size) / 1e6;
}
BENCHMARK(BM_VipsJpegsaveBuffer_JPEG12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
