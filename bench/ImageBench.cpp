// A 12-megapixel camera JPEG shown 375 points wide on a screen of two pixels a point:
// through the image pipeline (scaled while decoded, off the main thread) against a
// full-size decode of the same file, the baseline. Each run times both in turns and
// takes the ratio; the main thread's CPU time and decodes during the pipeline's work
// are what the main thread pays for the picture. IMAGE_BENCH_RUNS sets the runs (7).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "base/RunLoop.h"
#include "ui/Image.h"
#include "ui/ImageCodec.h"
#include "ui/ImagePipeline.h"
#include "ui/Screen.h"

namespace {

namespace codec = ui::codec;

// Smooth gradients with grain, as a photo compresses: neither flat nor noise.
std::string cameraJpeg(int width, int height) {
  codec::Bitmap bitmap{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  std::mt19937 random(7);
  std::uniform_int_distribution<int> grain(-6, 6);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      auto* p = bitmap.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      p[0] = static_cast<std::uint8_t>(std::clamp(x * 255 / width + grain(random), 0, 255));
      p[1] = static_cast<std::uint8_t>(std::clamp(y * 255 / height + grain(random), 0, 255));
      p[2] = static_cast<std::uint8_t>(std::clamp(((x / 40 + y / 40) % 2) * 90 + 60 + grain(random), 0, 255));
      p[3] = 255;
    }
  }
  return codec::encodeJpeg(bitmap, 90);
}

using bench::median;

double threadCpuMilliseconds() { return bench::threadCpuSeconds() * 1e3; }

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  const char* runsSetting = std::getenv("IMAGE_BENCH_RUNS");
  const int runs = runsSetting ? std::max(1, std::atoi(runsSetting)) : 7;
  base::RunLoop::main();
  ui::Screen::main().setScale(2);
  const std::string photo = cameraJpeg(4000, 3000);
  std::printf("12-megapixel JPEG (%zu bytes) shown 375 points wide at scale 2 (ms):\n", photo.size());

  std::vector<double> ratios, fulls, shown, mainCpu;
  int width = 0, height = 0;
  for (int run = 1; run <= runs; ++run) {
    auto start = std::chrono::steady_clock::now();
    auto full = codec::decode(photo);
    const double fullMs = since(start);
    bench::require(full && full->width == 4000, "the full-size decode failed");

    // A fresh pipeline each run: nothing comes from its cache.
    ui::ImagePipeline::shared()->removeAll();
    const auto decodesBefore = codec::mainThreadDecodes();
    const double cpuBefore = threadCpuMilliseconds();
    start = std::chrono::steady_clock::now();
    std::shared_ptr<const ui::Image> image;
    bool done = false;
    ui::ImagePipeline::shared()->decode("camera.jpg", photo, {375, 0}, [&](std::shared_ptr<const ui::Image> shownImage) {
      image = std::move(shownImage);
      done = true;
    });
    base::RunLoop::main().runUntil([&] { return done; }, base::seconds(30));
    const double shownMs = since(start);
    const double mainMs = threadCpuMilliseconds() - cpuBefore;
    bench::require(image && image->pixelWidth() >= 750 && image->pixelWidth() < 4000,
                   "the picture was not decoded to the size it is shown at");
    bench::require(codec::mainThreadDecodes() == decodesBefore, "the main thread decoded");
    if (image) {
      width = image->pixelWidth();
      height = image->pixelHeight();
    }
    ratios.push_back(shownMs / fullMs);
    fulls.push_back(fullMs);
    shown.push_back(shownMs);
    mainCpu.push_back(mainMs);
    std::printf("  run %d: full decode %.1f, shown through the pipeline %.1f (main thread CPU %.2f), ratio %.3fx\n", run,
                fullMs, shownMs, mainMs, shownMs / fullMs);
  }
  std::printf("median of %d runs: full %.1f ms, shown %.1f ms (%d x %d pixels), ratio %.3fx (runs %.3fx to %.3fx); "
              "main thread CPU %.2f ms, decodes on the main thread: 0\n",
              runs, median(fulls), median(shown), width, height, median(ratios),
              *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
              median(mainCpu));
  return 0;
}
