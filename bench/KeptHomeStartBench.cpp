// A start of the app on a home a doctor used for long, against a start on an empty home. The
// kept home holds N downloaded guides (N = 30,000: each with its record, its PDF and its resume
// record, copies of the demo's guide as the app stored it) and full caches: the stored replies,
// the stored pages and the pictures, each filled to 98% of its bound (50, 20 and 50 MB) with
// copies of the entries the demo left in it, of their sizes. The empty home is the same doctor
// signed in with no guide and empty caches. Both homes are made from one run of the demo (log
// in, download a guide), left alone for a few seconds, and started once (the start that finds
// what was put there: it reads it whole once, and keeps what tells the next start it stands as it
// stood), and left alone again; then per home, the median of the runs:
//   - the system calls of a start to the first screen and `quit` (every thread, traced),
//   - the CPU of all its threads and its peak resident memory (an untraced start);
// and the kept home's calls over the empty one's (goal: at most 1.2). Then, on the kept home, a
// session as a doctor's day has one (the guide deleted in "我的下载" and downloaded again, then
// `quit`), and the system calls of the start right after it: over the kept home's unchanged start,
// at most 1.2 too. The benchmark stops with an error when a start or
// a session fails, or when the kept home's downloads list does not show its guides.
// KEPT_HOME_BENCH_GUIDES sets N, KEPT_HOME_BENCH_RUNS the runs (5); an argument names another app.

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AppLaunches.h"
#include "BenchSupport.h"
#include "StoredGuides.h"
#include "net/Digest.h"
#include "support/SystemCalls.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMiB = 1024 * 1024;

struct Cache {
  const char* folder;
  std::uint64_t bound;
};
constexpr Cache kCaches[] = {{"URLCache", 50 * kMiB}, {"WebViewCache", 20 * kMiB}, {"ImageCache", 50 * kMiB}};

fs::path cacheFolder(const fs::path& home, const Cache& cache) { return home / "Library" / "Caches" / cache.folder; }

// Fills each cache of `home` to 98% of its bound with copies of the entries the demo left in it
// (under other keys); how many files that took, or -1 when a cache held none to copy.
long fillCaches(const fs::path& home) {
  long files = 0;
  for (const Cache& cache : kCaches) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(cacheFolder(home, cache)))
      if (entry.is_regular_file() && net::isSha256Hex(entry.path().filename().string()))
        entries.push_back(bench::readFile(entry.path()));
    if (entries.empty()) return -1;
    std::uint64_t kept = 0;
    for (const auto& entry : entries) kept += entry.size();
    for (long i = 0; kept < cache.bound / 100 * 98; ++i, ++files) {
      const std::string& bytes = entries[static_cast<std::size_t>(i) % entries.size()];
      const fs::path file = cacheFolder(home, cache) / net::sha256Hex(std::string(cache.folder) + std::to_string(i));
      if (!bench::writeFile(file, bytes)) return -1;
      kept += bytes.size();
    }
  }
  return files;
}

// Empties each cache of `home`, its index with it.
void emptyCaches(const fs::path& home) {
  for (const Cache& cache : kCaches) {
    fs::remove_all(cacheFolder(home, cache));
    fs::remove(cacheFolder(home, cache).string() + ".index");
    fs::create_directories(cacheFolder(home, cache));
    fs::permissions(cacheFolder(home, cache), fs::perms::owner_all);
  }
}

// Whether the home's store records the guide `title` done once, its document there.
bool downloadedAgain(const fs::path& home, const std::string& title) {
  sqlite3* db = nullptr;
  const fs::path store = home / "Documents" / "downloadfile.sqlite";
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  sqlite3_stmt* rows = nullptr;
  sqlite3_prepare_v2(db, "select filePath from downloadFile where title = ? and state = 2", -1, &rows, nullptr);
  if (rows) sqlite3_bind_text(rows, 1, title.c_str(), -1, SQLITE_TRANSIENT);
  int found = 0;
  bool there = true;
  while (rows && sqlite3_step(rows) == SQLITE_ROW) {
    ++found;
    const auto* file = sqlite3_column_text(rows, 0);
    there = there && file && fs::is_regular_file(reinterpret_cast<const char*>(file));
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return found == 1 && there;
}

// The system calls of a start of `app` on `home` to its first screen and `quit`.
std::optional<long> startCalls(const std::string& app, const fs::path& home, const fs::path& scratch) {
  const fs::path input = scratch / "quit.txt";
  if (!bench::writeFile(input, "quit\n")) return std::nullopt;
  return testing_support::systemCallsOf([&] {
    const int in = ::open(input.c_str(), O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    ::execl(app.c_str(), app.c_str(), "--home", home.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  });
}

struct Figures {
  double calls = 0, cpuMs = 0, peakMiB = 0;
};

Figures measure(const std::string& app, const fs::path& home, const fs::path& scratch, int runs, const char* name) {
  // What a home's first start after it was filled reads, once.
  const auto first = startCalls(app, home, scratch);
  if (!first) bench::fail("the first start on the " + std::string(name) + " home did not go through");
  std::printf("  %-6s home: first start after it was filled %8ld system calls\n", name, *first);
  // The next start comes a while later, as a doctor's do: what the first one wrote lies further
  // back than the file clock's step.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  std::vector<double> calls, cpu, peak;
  for (int run = 0; run < runs; ++run) {
    const auto traced = startCalls(app, home, scratch);
    const bench::Usage usage = bench::launch(app, home, "quit\n", scratch);
    if (!traced || !usage.ok) bench::fail("a start on the " + std::string(name) + " home did not go through");
    calls.push_back(static_cast<double>(*traced));
    cpu.push_back(usage.cpuMs);
    peak.push_back(usage.peakMiB);
  }
  return {bench::median(calls), bench::median(cpu), bench::median(peak)};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string app = argc > 1 ? argv[1] : DOCTOR_APP_PATH;
  const char* guidesSetting = std::getenv("KEPT_HOME_BENCH_GUIDES");
  const int guides = guidesSetting ? std::max(1, std::atoi(guidesSetting)) : 30000;
  const char* runsSetting = std::getenv("KEPT_HOME_BENCH_RUNS");
  const int runs = runsSetting ? std::max(1, std::atoi(runsSetting)) : 5;
  const fs::path scratch = fs::temp_directory_path() / ("kept-home-start-bench-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  const fs::path templateHome = scratch / "template";
  const auto guide = bench::downloadOneGuide(app, templateHome, scratch);
  if (!guide) {
    fs::remove_all(scratch);
    bench::fail("the demo's guide download did not leave its record, PDF and resume record");
  }
  const fs::path empty = scratch / "empty", kept = scratch / "kept";
  if (!bench::makeHome(templateHome, *guide, 0, empty) || !bench::makeHome(templateHome, *guide, guides, kept))
    bench::fail("the homes could not be made");
  emptyCaches(empty);
  const long cacheFiles = fillCaches(kept);
  if (cacheFiles < 0) bench::fail("the demo left a cache without an entry to copy");
  // As a phone's home stands: nothing written in the last moments before the start.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  std::printf("a start of %s to its first screen: a home of %d kept guides and full caches (%ld files) against an "
              "empty one, median of %d runs:\n",
              app.c_str(), guides, cacheFiles, runs);
  const Figures none = measure(app, empty, scratch, runs, "empty");
  const Figures full = measure(app, kept, scratch, runs, "kept");
  const bench::Usage listed = bench::launch(app, kept, "tab 3\ntap 我的下载\ntap 临床指南\nquit\n", scratch);
  if (!listed.ok || listed.output.find("\"" + guide->title + "\"") == std::string::npos) {
    fs::remove_all(scratch);
    bench::fail("the kept home's downloads list did not show its guides");
  }
  // The doctor's own day: what he deletes and downloads, the next start need not read again.
  const std::string session =
      "tab 3\ntap 我的下载\ntap 临床指南\nwait 1\nswipe " + guide->title + "\ntap 删除\nback\nback\ntab 0\n" +
      "tap 临床指南\nwait 1\ntap " + guide->title + "\nwait 1\ntap 下载\nwait 2\nback\nback\nquit\n";
  const bench::Usage day = bench::launch(app, kept, session, scratch);
  if (!day.ok || !downloadedAgain(kept, guide->title)) {
    fs::remove_all(scratch);
    bench::fail("the session did not delete and download the guide again");
  }
  const auto afterSession = startCalls(app, kept, scratch);
  if (!afterSession) bench::fail("the start after a session did not go through");
  const double sessionCalls = static_cast<double>(*afterSession);
  fs::remove_all(scratch);
  for (const auto& [name, figures] : {std::pair{"empty", none}, std::pair{"kept", full}})
    std::printf("  %-6s home: %8.0f system calls, %7.1f ms CPU, peak %6.1f MiB\n", name, figures.calls,
                figures.cpuMs, figures.peakMiB);
  std::printf("kept over empty: %.2f times the system calls (goal 1.2 at most), %.2f times the CPU\n",
              full.calls / none.calls, full.cpuMs / none.cpuMs);
  std::printf("  kept home after a session that deleted and downloaded a guide: %8.0f system calls\n", sessionCalls);
  std::printf("after a session over unchanged: %.2f times the system calls (goal 1.2 at most)\n",
              sessionCalls / full.calls);
  return 0;
}
