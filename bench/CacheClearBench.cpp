// The settings' cache clearing over a picture cache of 5,000 pictures (4 to 60 KB, as the
// avatars and article pictures of a long use): the size read the settings make on opening
// (ImageLoader::diskSize) against a bare std::filesystem walk summing file sizes, and the
// clearing (ImageLoader::clearDisk) against a bare remove_all of a copy of the same folder,
// written the same way.
// Each run fills the cache afresh and times all four in turns; the ratios are taken per run.
// CACHE_CLEAR_BENCH_RUNS sets the runs (7). Prints min/median/max of each and whether the
// size read fits a 16 ms frame.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchSupport.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "net/ImageLoader.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 5000;
constexpr double kFrameMilliseconds = 16;

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void fill(const fs::path& folder, std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> size(4 * 1024, 60 * 1024);
  const std::string bytes(60 * 1024, 'p');
  for (int i = 0; i < kPictures; ++i) {
    char name[80];
    std::snprintf(name, sizeof name, "%064x", static_cast<unsigned>(i * 2654435761u));
    bench::require(base::files::writeAtomically(folder / name, std::string_view(bytes).substr(0, size(random))),
                   "the picture cache could not be filled");
  }
}

std::uintmax_t bareSize(const fs::path& folder) {
  std::uintmax_t total = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) total += it->file_size(ec);
  return total;
}

struct Spread {
  double min, median, max;
};

Spread spread(const std::vector<double>& values) {
  return {*std::min_element(values.begin(), values.end()), bench::median(values),
          *std::max_element(values.begin(), values.end())};
}

void print(const char* what, const Spread& s, const char* unit) {
  std::printf("%-32s min %8.3f  median %8.3f  max %8.3f %s\n", what, s.min, s.median, s.max, unit);
}

}  // namespace

int main() {
  const char* runsText = std::getenv("CACHE_CLEAR_BENCH_RUNS");
  const int runs = runsText ? std::max(1, std::atoi(runsText)) : 7;
  const fs::path home = fs::temp_directory_path() / ("cache-clear-bench-" + std::to_string(::getpid()));
  ::setenv("DOCTOR_APP_HOME", home.c_str(), 1);
  auto loader = net::ImageLoader::shared();
  const fs::path folder = loader->diskFolder();
  const fs::path copy = home / "copy";
  std::mt19937 random(11);

  std::vector<double> sizeRead, sizeBare, sizeRatio, clear, clearBare, clearRatio;
  for (int run = 0; run < runs; ++run) {
    // The copy is written as the cache writes (each file synced), so that both removals free
    // files that reached the disk alike.
    std::mt19937 same = random;
    fill(folder, random);
    fill(copy, same);

    auto start = std::chrono::steady_clock::now();
    const auto bare = bareSize(folder);
    sizeBare.push_back(since(start));
    start = std::chrono::steady_clock::now();
    const auto read = loader->diskSize();
    sizeRead.push_back(since(start));
    bench::require(bare > 0 && read == bare, "the size read (" + std::to_string(read) + ") is not the cache's (" +
                                                 std::to_string(bare) + ")");

    start = std::chrono::steady_clock::now();
    std::error_code ec;
    fs::remove_all(copy, ec);
    clearBare.push_back(since(start));
    start = std::chrono::steady_clock::now();
    const bool cleared = loader->clearDisk();
    clear.push_back(since(start));
    bench::require(cleared && bareSize(folder) == 0 && !fs::exists(copy), "the cache was not emptied");

    sizeRatio.push_back(sizeRead.back() / sizeBare.back());
    clearRatio.push_back(clear.back() / clearBare.back());
  }
  std::printf("%d pictures, %d runs\n", kPictures, runs);
  print("size read (diskSize)", spread(sizeRead), "ms");
  print("bare filesystem size walk", spread(sizeBare), "ms");
  print("size read / bare", spread(sizeRatio), "x");
  print("clearing (clearDisk)", spread(clear), "ms");
  print("bare remove_all of a copy", spread(clearBare), "ms");
  print("clearing / bare", spread(clearRatio), "x");
  const double sizeMedian = bench::median(sizeRead);
  std::printf("size read %s a 16 ms frame (median %.3f ms)\n", sizeMedian <= kFrameMilliseconds ? "fits" : "does not fit",
              sizeMedian);
  std::error_code ec;
  fs::remove_all(home, ec);
  return 0;
}
