// A nine-picture album pick of 750 × 1334 pictures on the new-record screen, from the
// picker's callback until the upload request has been handed to the HTTP client: the
// time the main thread is busy (its CPU time, goal one 16 ms frame a pick) and the whole
// time until the request goes (the encoding, off the main thread); against a bare baseline
// in the same run: nine libjpeg-turbo encodes of the same pictures at the same quality in
// a loop (goal: the whole within 1.3× of it). main() prints the figures and the ratio.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "Account/DoctorInfo.h"
#include "BenchPictures.h"
#include "BenchSupport.h"
#include "Patients/AddMedicalRecordViewController.h"
#include "Patients/RecordPictures.h"
#include "Tool/AllocDeallocViewController.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "base/Settings.h"
#include "media/AssetPickerController.h"
#include "net/DemoServer.h"
#include "net/HttpClient.h"
#include "ui/Image.h"

namespace {

constexpr int kPictures = 9;
constexpr int kWidth = 750;
constexpr int kHeight = 1334;
// The codec's setting for the smallest quality the uploads ask for.
constexpr int kJpegQuality = 1;

const std::vector<std::vector<std::uint8_t>>& allPixels() {
  static const std::vector<std::vector<std::uint8_t>> all = [] {
    std::vector<std::vector<std::uint8_t>> made;
    for (int i = 0; i < kPictures; ++i) made.push_back(bench::photoPixels(kWidth, kHeight, i));
    return made;
  }();
  return all;
}

// The pictures the picture host has taken.
std::atomic<std::size_t> uploaded{0};

// A signed-in doctor on a fresh home and a loopback picture host that answers every upload.
struct World {
  std::filesystem::path home;
  std::shared_ptr<net::DemoServer> server;

  World() {
    home = std::filesystem::temp_directory_path() / ("record-upload-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    base::paths::setHome(home);
    DoctorInfo().saveDoctorInfoWithDict({{"pid", "10086"}, {"isjob", "1"}});
    server = net::DemoServer::create(home);
    server->answerUploads("upload.php?command=imageUpload",
                          [](const net::form::Pairs&, const std::vector<net::DemoServer::Upload>& files) {
                            uploaded += files.size();
                            base::Value data = base::Value::array();
                            for (std::size_t i = 0; i < files.size(); ++i)
                              data.push_back("http://127.0.0.1/100_100_" + std::to_string(i) + ".jpg");
                            return base::Value{{"code", 0}, {"data", data}};
                          });
    server->start();
    base::Settings::shared().set("APIBaseURL", server->baseURL());
    base::Settings::shared().set("PictureHostURL", server->rootURL());
  }
  ~World() {
    server->stop();
    std::filesystem::remove_all(home);
  }
};

void BM_AlbumPickOfNine(benchmark::State& state) {
  static World world;
  auto screen = AllocDeallocViewController::create<AddMedicalRecordViewController>();
  screen->setPatientId("501");
  auto holder = ui::View::create({0, 0, 375, 667});
  holder->addSubview(screen->view());
  auto pictures = screen->pictures();
  auto picker = media::AssetPickerController::create();
  std::vector<media::Asset> assets;
  for (int i = 0; i < kPictures; ++i) {
    auto full = ui::Image::withPixels(kWidth, kHeight, allPixels()[std::size_t(i)]);
    assets.push_back({"photo" + std::to_string(i), full, full->scaledAndCroppedToSize({75, 75})});
  }
  std::vector<double> mainBusy;
  for (auto _ : state) {
    const std::size_t before = uploaded;
    const auto start = std::chrono::steady_clock::now();
    const double cpu = bench::threadCpuSeconds();
    pictures->assetPickerControllerDidFinishPicking(*picker, assets);
    // The main queue hands the encoded parts to the HTTP client; its work counts too.
    const bool handed = base::RunLoop::main().runUntil(
        [&] { return net::HttpClient::shared().runningCount() > 0 || !pictures->isUploading(); },
        std::chrono::seconds(30));
    const auto sent = std::chrono::steady_clock::now();
    const double busy = bench::threadCpuSeconds() - cpu;
    if (!handed) {
      state.SkipWithError("the upload never went");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(sent - start).count());
    mainBusy.push_back(busy * 1000);
    state.PauseTiming();
    base::RunLoop::main().runUntil([&] { return !pictures->isUploading(); }, std::chrono::seconds(30));
    state.ResumeTiming();
    if (uploaded - before != static_cast<std::size_t>(kPictures)) {
      state.SkipWithError("the pictures did not reach the picture host");
      break;
    }
  }
  state.counters["main_ms"] = bench::median(mainBusy);
  std::printf("main thread per pick (median): %.2f ms\n", bench::median(mainBusy));
}
BENCHMARK(BM_AlbumPickOfNine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BareNineEncodes(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& rgba : allPixels()) {
      const std::size_t bytes = bench::bareJpegEncode(rgba, kWidth, kHeight, kJpegQuality);
      benchmark::DoNotOptimize(bytes);
      if (bytes == 0) state.SkipWithError("a picture was not encoded");
    }
}
BENCHMARK(BM_BareNineEncodes)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  auto times = bench::runSelected(&argc, argv);
  if (!times) return 1;
  auto& t = *times;
  const double pick = t["BM_AlbumPickOfNine"], bare = t["BM_BareNineEncodes"];
  if (pick > 0 && bare > 0)
    std::printf("\nnine-picture pick of %dx%d: %.1f ms until the request goes, bare encodes %.1f ms; "
                "pick / bare %.2fx (goal 1.3x)\n",
                kWidth, kHeight, pick, bare, pick / bare);
  return 0;
}
