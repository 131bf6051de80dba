#include "Foundation/DispatchQueue.h"
#include "PhotosUI/PhotoDecoder.h"
#include "PhotosUI/VipsStartup.h"
#include "Smudgewell/MaskedImageView.h"
#include "Smudgewell/UIViewStyling.h"
#include "Smudgewell/ViewController.h"
#include "Support/HeadlessHarness.h"
#include "Support/TestPhotos.h"

#include <benchmark/benchmark.h>
#include <vips/vips8>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {

double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

// A tablet screen showing a 4032 × 3024 photo with Blur selected and one
// painted layer, as during a slider drag after some painting.
struct Editor {
    HeadlessHarness harness { HeadlessHarness::tablet() };
    std::shared_ptr<ViewController> editor;

    Editor()
    {
        harness.launch();
        editor = harness.editor();
        harness.loadPhoto(TestPhotos::gradient(4032, 3024));
        editor->applyEffect(editor->imageView->image());
        harness.tap({ 250, 250 });
        harness.renderFrameIfNeeded();
    }
};

// One reported change: the stored value, its hidden layer, the next frame.
// The goal is on the median change, so each one is timed and the median
// reported beside the mean.
void ReportedIntensityChange(benchmark::State& state)
{
    Editor screen;
    double value = 0.2;
    std::vector<double> milliseconds;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        value = value >= 0.9 ? 0.2 : value + 0.001;
        screen.editor->intensitySaved(value);
        screen.harness.renderFrameIfNeeded();
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(milliseconds.begin(), milliseconds.begin() + std::ptrdiff_t(milliseconds.size() / 2), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["layers"] = double(screen.editor->imageView->subviews().size());
    state.counters["rss_MB"] = residentMegabytes();
}
BENCHMARK(ReportedIntensityChange)->Unit(benchmark::kMillisecond)->Iterations(300);

// The same, with the new layer painted at once, so its blur is computed
// (at the resolution the screen shows it).
void ReportedChangeThenPainted(benchmark::State& state)
{
    Editor screen;
    double value = 0.2;
    for (auto _ : state) {
        value = value >= 0.9 ? 0.2 : value + 0.01;
        screen.editor->intensitySaved(value);
        screen.harness.tap({ 300, 250 });
        screen.harness.renderFrameIfNeeded();
    }
    state.counters["rss_MB"] = residentMegabytes();
}
BENCHMARK(ReportedChangeThenPainted)->Unit(benchmark::kMillisecond)->Iterations(30);

// From a picked 4032 × 3024 JPEG to the photo and its first layer on screen:
// the decode, the editor's intake and the frame that shows it.
void PickToScreen(benchmark::State& state)
{
    HeadlessHarness harness { HeadlessHarness::tablet() };
    harness.launch();
    auto path = (harness.home() / "Pictures" / "photo.jpg").string();
    vips::VImage::gaussnoise(4032, 3024, vips::VImage::option()->set("sigma", 40.0)).colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_UCHAR).jpegsave(path.c_str(), vips::VImage::option()->set("Q", 90));
    auto editor = harness.editor();
    for (auto _ : state) {
        auto photo = PhotoDecoder::decodeImage(path);
        editor->loadImageIntoEditor(photo);
        harness.renderFrameIfNeeded();
        editor->xButtonTapped();
        state.PauseTiming();
        harness.renderFrameIfNeeded();
        state.ResumeTiming();
    }
}
BENCHMARK(PickToScreen)->Unit(benchmark::kMillisecond)->Iterations(10);

// A photo-like 4032 × 3024 picture (fine grain, soft detail): what both the
// export and its peer encode, since a JPEG encoder's speed follows the detail.
vips::VImage photoLikePicture()
{
    // Started as the editor starts it, whichever benchmark runs first.
    VipsStartup::ensureStarted();
    auto grain = [](double sigma, double softness) {
        return vips::VImage::gaussnoise(4032, 3024, vips::VImage::option()->set("sigma", sigma)).gaussblur(softness);
    };
    std::vector<vips::VImage> channels { grain(40, 1.5), grain(30, 3), grain(20, 6) };
    return vips::VImage::bandjoin(channels).cast(VIPS_FORMAT_UCHAR).copy_memory();
}

std::shared_ptr<UIImage> asPhoto(const vips::VImage& picture)
{
    auto rgba = picture.bandjoin_const({ 255 }).copy_memory();
    const auto* pixels = static_cast<const std::uint8_t*>(rgba.data());
    return make<UIImage>(CGImage::createFromRGBA(rgba.width(), rgba.height(), pixels, std::size_t(rgba.width()) * 4));
}

// The export of a 12 MP photo with ten painted layers, from the tap's save
// to the file in the library.
void ExportWithTenPaintedLayers(benchmark::State& state)
{
    HeadlessHarness harness { HeadlessHarness::tablet() };
    harness.launch();
    auto editor = harness.editor();
    harness.loadPhoto(asPhoto(photoLikePicture()));
    const int tools[] = { 0, 3, 4, 5, 6, 7, 8, 0, 3, 4 };
    for (int index = 0; index < 10; ++index) {
        auto buttons = editor->toolButtons();
        for (int other = 0; other < 9; ++other)
            setBorderWidth(*buttons[other], other == tools[index] ? 1 : 0);
        editor->applyEffect(editor->imageView->image());
        harness.drag({ { 200.0 + 60 * index, 150 }, { 220.0 + 60 * index, 200 }, { 260.0 + 60 * index, 400 } });
    }
    harness.renderFrameIfNeeded();
    for (auto _ : state) {
        editor->saveCompositeImage();
        DispatchQueue::global().waitUntilIdle();
    }
}
BENCHMARK(ExportWithTenPaintedLayers)->Unit(benchmark::kMillisecond)->Iterations(5);

// The peer: libvips alone encoding the same picture as a JPEG of the same quality.
void VipsEncodeJPEG(benchmark::State& state)
{
    auto picture = photoLikePicture();
    vips_cache_set_max(0);
    for (auto _ : state) {
        VipsBlob* blob = picture.jpegsave_buffer(vips::VImage::option()->set("Q", 92)->set("strip", true));
        benchmark::DoNotOptimize(blob);
        vips_area_unref(VIPS_AREA(blob));
    }
}
BENCHMARK(VipsEncodeJPEG)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
