// What a cache's use costs against what its entry costs: an entry written into a cache's folder
// under a home (net::CacheFolder::write: the entry written whole under a temporary name and
// renamed, its line appended to the index, the folder reached from the home by the write rule),
// against the same bytes written the plainest way into a folder of the same home (a temporary
// opened, written, closed and renamed, by its full path). Both in turns in one run, each use under
// a key of its own, with an entry of 8 KiB (a stored reply, a small picture); the median time of
// either, the system calls of one use of either (traced), and the ratio of the medians (goal: at
// most 2). A use the cache does not take, or a plain write that fails, stops the program with an
// error. CACHE_USE_BENCH_RUNS sets the uses of either (2,000).

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "base/Paths.h"
#include "net/CacheFolder.h"
#include "net/Digest.h"
#include "support/SystemCalls.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The same bytes as a file the plainest way: a temporary beside it, renamed over its name.
bool writeDirectly(const fs::path& file, const std::string& bytes) {
  const std::string temporary = file.string() + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return ::close(fd) == 0 && written && ::rename(temporary.c_str(), file.c_str()) == 0;
}

double microseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::micro>(duration).count();
}

}  // namespace

int main() {
  const char* runsSetting = std::getenv("CACHE_USE_BENCH_RUNS");
  const int runs = runsSetting ? std::max(1, std::atoi(runsSetting)) : 2000;
  const fs::path home = fs::temp_directory_path() / ("cache-use-bench-" + std::to_string(::getpid()));
  base::paths::setHome(home);
  const fs::path direct = base::paths::caches() / "Direct";
  fs::create_directories(direct);
  // A cache far larger than what the run writes: no use trims.
  net::CacheFolder cache(base::paths::cacheFolder("Bench"), 1ull << 40, 1ull << 39);
  const std::string bytes(8 * 1024, 'e');
  cache.usage();  // the index read and the folder listed, as by a start's first use

  std::vector<double> cached, plain;
  for (int run = 0; run < runs; ++run) {
    const std::string key = net::sha256Hex("entry " + std::to_string(run));
    auto start = Clock::now();
    bench::require(cache.write(key, bytes), "the cache did not take an entry");
    cached.push_back(microseconds(Clock::now() - start));
    start = Clock::now();
    bench::require(writeDirectly(direct / key, bytes), "a plain write failed");
    plain.push_back(microseconds(Clock::now() - start));
  }
  const auto cacheCalls = testing_support::systemCallsOf([&] {
    if (!cache.write(net::sha256Hex("traced"), bytes)) std::exit(1);
  });
  const auto plainCalls = testing_support::systemCallsOf([&] {
    if (!writeDirectly(direct / net::sha256Hex("traced"), bytes)) std::exit(1);
  });
  fs::remove_all(home);
  bench::require(cacheCalls && plainCalls, "the uses could not be traced");
  const double cachedMedian = bench::median(cached), plainMedian = bench::median(plain);
  std::printf("an 8 KiB entry, median of %d uses each:\n", runs);
  std::printf("  a cache's use            %8.1f us, %3ld system calls\n", cachedMedian, *cacheCalls);
  std::printf("  the same write directly  %8.1f us, %3ld system calls\n", plainMedian, *plainCalls);
  std::printf("a cache's use over the write: %.2f times (goal 2 at most)\n", cachedMedian / plainMedian);
  return 0;
}
