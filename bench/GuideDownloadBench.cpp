// What a guide's PDF download costs through the application's machinery (the download
// manager, a BlobDownloader and a ClinicGuideModel with an observer) over a bare
// net::Download of the same 64 MiB from the same loopback server, in the same run. The
// document is shaped as a PDF is at its ends (the download's own check of a whole file), and
// a download of either kind that does not end with the whole document stops the bench.
// The two are timed in turns, run by run, so a drift of the machine's speed enters both;
// each prints min/median/max seconds and MB/s, the ratio of the medians (budget 1.15),
// and the longest stall of the main run loop during the managed downloads (and, to compare,
// the bare ones): the largest gap between ticks of a 1 ms timer (budget 4 ms).

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "Literature/BlobDownloadManager.h"
#include "References/ClinicGuideModel.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "net/Download.h"
#include "net/HttpClient.h"

namespace {

constexpr std::size_t kBytes = 64u << 20;
constexpr int kRuns = 11;
using Clock = std::chrono::steady_clock;

struct Counting : MultiTaskModelDelegate {
  int heard = 0;
  void upDownTaskModel(ClinicGuideModel&) override { ++heard; }
};

// The longest gap between ticks of a 1 ms timer while it runs.
struct StallWatch {
  std::shared_ptr<base::Timer> timer;
  Clock::time_point last = Clock::now();
  double longest = 0;
  void start() {
    last = Clock::now();
    timer = base::RunLoop::main().scheduleTimer(base::seconds(0.001), true, [this] {
      const auto now = Clock::now();
      longest = std::max(longest, std::chrono::duration<double>(now - last).count());
      last = now;
    });
  }
  void stop() { timer->invalidate(); }
};

void printRow(const char* name, std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  const double mb = static_cast<double>(kBytes) / 1e6;
  std::printf("%-26s min %.3f s  median %.3f s  max %.3f s  (%.0f / %.0f / %.0f MB/s)\n", name, seconds.front(),
              bench::median(seconds), seconds.back(), mb / seconds.back(), mb / bench::median(seconds),
              mb / seconds.front());
}

}  // namespace

int main() {
  const auto home = std::filesystem::temp_directory_path() / ("guide-download-bench-" + std::to_string(::getpid()));
  base::paths::setHome(home);
  // Letters between a PDF's head and its end mark.
  auto document = std::make_shared<std::string>(kBytes, '\0');
  for (std::size_t i = 0; i < kBytes; ++i) (*document)[i] = static_cast<char>('A' + i % 26);
  constexpr std::string_view kHead = "%PDF-1.4\n", kEnd = "\n%%EOF\n";
  document->replace(0, kHead.size(), kHead);
  document->replace(kBytes - kEnd.size(), kEnd.size(), kEnd);

  httplib::Server server;
  server.Get(R"(/.*)", [document](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(document->size(), "application/pdf",
                             [document](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               return sink.write(document->data() + offset, std::min(length, document->size() - offset));
                             });
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  const std::string root = "http://127.0.0.1:" + std::to_string(port) + "/";

  std::vector<double> bare, managed;
  double longestStall = 0;
  double bareStall = 0;
  int heard = 0;
  auto& loop = base::RunLoop::main();
  for (int run = 0; run < kRuns; ++run) {
    {
      const auto file = home / "bare.pdf";
      base::files::remove(file);
      bool done = false;
      std::optional<net::Error> failure;
      net::Download::Callbacks callbacks;
      callbacks.completion = [&](const std::optional<net::Error>& error) {
        done = true;
        failure = error;
      };
      auto download = net::Download::create(root + "bare?id=1&userid=2", file, callbacks);
      StallWatch watch;
      watch.start();
      const auto start = Clock::now();
      download->start();
      loop.runUntil([&] { return done; }, base::seconds(120.0));
      bare.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      watch.stop();
      bareStall = std::max(bareStall, watch.longest);
      bench::require(done && !failure && base::files::size(file) == kBytes, "the bare download failed");
    }
    {
      auto guide = std::make_shared<ClinicGuideModel>();
      guide->downloadurl = root + "shouce/index.interface.php?c=download&a=download&id=" + std::to_string(run) +
                           "&userid=2";
      guide->pathToFile = BlobDownloader::downloadFolder().string();
      auto observer = std::make_shared<Counting>();
      guide->setMultiTaskDelegate(observer);
      auto manager = BlobDownloadManager::create();
      StallWatch watch;
      watch.start();
      const auto start = Clock::now();
      guide->start(*manager);
      loop.runUntil([&] { return guide->state() == ClinicGuideModel::Done || guide->state() == ClinicGuideModel::Failed; },
                    base::seconds(120.0));
      managed.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      watch.stop();
      longestStall = std::max(longestStall, watch.longest);
      heard += observer->heard;
      const auto file = BlobDownloader::downloadFolder() / *BlobDownloader::fileNameOf(guide->downloadurl);
      bench::require(guide->state() == ClinicGuideModel::Done && base::files::size(file) == kBytes &&
                         BlobDownloader::isWholePdf(file),
                     "the managed download failed in run " + std::to_string(run));
      base::files::remove(file);
    }
  }
  server.stop();
  serving.join();
  std::filesystem::remove_all(home);

  std::printf("64 MiB on loopback, %d runs each, in turns\n", kRuns);
  printRow("bare net::Download", bare);
  printRow("manager + model + observer", managed);
  std::printf("ratio of medians %.3f (budget 1.15)\n", bench::median(managed) / bench::median(bare));
  std::printf("longest main-run-loop stall during managed downloads %.2f ms (budget 4 ms)\n", longestStall * 1000);
  std::printf("longest stall during bare downloads %.2f ms\n", bareStall * 1000);
  std::printf("observer told %d times in all\n", heard);
  return 0;
}
