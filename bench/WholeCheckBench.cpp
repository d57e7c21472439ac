// The start that checks a home whole, against the start after it. A home of N downloaded guides
// (N = 3,000 and 30,000: each with its record, its PDF, its resume record and its title, copies
// of the demo's guide as the app stored it) is started once and left alone, then copied to another
// place and the first one removed, as a home restored from a backup or moved to a new phone
// stands: its store and download folder are new files that no kept stamp knows, and its records
// name the old home's paths. The start on the copy checks the store and the folder whole; the start after it
// finds them as that one left them. Per size, the median of the runs (each on a copy of its own):
// the peak resident memory and the CPU of all threads of each start, and what the whole check
// holds beyond the start after it, per guide. The benchmark stops with an error when a start
// fails, when the check changes a record of the home (it holds every guide, each done), or when
// the whole check holds more than 1 KiB a guide beyond the start after it at any size.
// WHOLE_CHECK_BENCH_SIZES sets the sizes ("3000,30000"), WHOLE_CHECK_BENCH_RUNS the runs (3); an
// argument names another app.

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AppLaunches.h"
#include "BenchSupport.h"
#include "StoredGuides.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMostPerGuide = 1024;  // bytes the whole check may hold a guide

std::vector<int> sizesFromSetting() {
  const char* setting = std::getenv("WHOLE_CHECK_BENCH_SIZES");
  std::vector<int> sizes;
  std::stringstream list(setting && *setting ? setting : "3000,30000");
  for (std::string item; std::getline(list, item, ',');)
    if (const int size = std::atoi(item.c_str()); size > 0) sizes.push_back(size);
  return sizes;
}

// The records of the home's store: how many, and how many of them are done.
std::pair<long, long> recordsOf(const fs::path& home) {
  sqlite3* db = nullptr;
  const fs::path store = home / "Documents" / "downloadfile.sqlite";
  long all = -1, done = -1;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "select count(*), sum(state = 2) from downloadFile", -1, &count, nullptr);
    if (count && sqlite3_step(count) == SQLITE_ROW) {
      all = sqlite3_column_int64(count, 0);
      done = sqlite3_column_int64(count, 1);
    }
    sqlite3_finalize(count);
  }
  sqlite3_close(db);
  return {all, done};
}

// Keeps each copy's title beside its document, as a download keeps it (".NAME.title"): the
// downloaded guide's own the demo's download kept.
bool keepTitles(const fs::path& home, const bench::StoredGuide& guide, int count) {
  const std::string name = fs::path(guide.filePath).filename().string();
  for (int i = 1; i < count; ++i) {
    std::string copy = name;
    bench::replaceAll(copy, "id=" + guide.id + "&", "id=" + std::to_string(100000 + i) + "&");
    if (!bench::writeFile(bench::guideFolder(home) / ("." + copy + ".title"), guide.title + " " + std::to_string(i)))
      return false;
  }
  return true;
}

struct Figures {
  double wholeMiB = 0, wholeCpuMs = 0, afterMiB = 0, afterCpuMs = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string app = argc > 1 ? argv[1] : DOCTOR_APP_PATH;
  const char* runsSetting = std::getenv("WHOLE_CHECK_BENCH_RUNS");
  const int runs = runsSetting ? std::max(1, std::atoi(runsSetting)) : 3;
  const fs::path scratch = fs::temp_directory_path() / ("whole-check-bench-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  const auto stop = [&scratch](const std::string& what) {
    fs::remove_all(scratch);
    bench::fail(what);
  };
  const fs::path templateHome = scratch / "template";
  const auto guide = bench::downloadOneGuide(app, templateHome, scratch);
  if (!guide) stop("the demo's guide download did not leave its record, PDF and resume record");
  std::printf("a start of %s that checks a restored home of N guides whole, against the start after it, "
              "median of %d runs:\n",
              app.c_str(), runs);
  bool within = true;
  for (const int guides : sizesFromSetting()) {
    const fs::path kept = scratch / "kept";
    if (!bench::makeHome(templateHome, *guide, guides, kept) || !keepTitles(kept, *guide, guides))
      stop("the home could not be made");
    // The home as its doctor left it: started once (which reads what was put there whole and keeps
    // its stamps), and left alone.
    if (!bench::launch(app, kept, "quit\n", scratch).ok) stop("the start on the kept home did not go through");
    std::vector<double> wholePeak, wholeCpu, afterPeak, afterCpu;
    for (int run = 0; run < runs; ++run) {
      const fs::path restored = scratch / "restored";
      fs::remove_all(restored);
      std::error_code failed;
      fs::copy(kept, restored, fs::copy_options::recursive, failed);
      if (failed) stop("the home could not be copied");
      // As a phone's home stands: nothing written in the last moments before the start.
      std::this_thread::sleep_for(std::chrono::seconds(3));
      const bench::Usage whole = bench::launch(app, restored, "quit\n", scratch);
      if (!whole.ok) stop("the start that checks the home whole did not go through");
      std::this_thread::sleep_for(std::chrono::seconds(3));
      const bench::Usage after = bench::launch(app, restored, "quit\n", scratch);
      if (!after.ok) stop("the start after the whole check did not go through");
      if (recordsOf(restored) != std::pair<long, long>{guides, guides})
        stop("the whole check changed the records of a home of " + std::to_string(guides) + " guides");
      wholePeak.push_back(whole.peakMiB);
      wholeCpu.push_back(whole.cpuMs);
      afterPeak.push_back(after.peakMiB);
      afterCpu.push_back(after.cpuMs);
    }
    fs::remove_all(scratch / "restored");
    fs::remove_all(kept);
    const Figures f{bench::median(wholePeak), bench::median(wholeCpu), bench::median(afterPeak),
                    bench::median(afterCpu)};
    const double perGuide = (f.wholeMiB - f.afterMiB) * 1024 * 1024 / guides;
    std::printf("  %6d guides: whole check peak %7.1f MiB, %7.1f ms CPU; the start after it peak %7.1f MiB, "
                "%7.1f ms CPU; held beyond it %7.0f bytes a guide (goal %.0f at most)\n",
                guides, f.wholeMiB, f.wholeCpuMs, f.afterMiB, f.afterCpuMs, perGuide, kMostPerGuide);
    std::fflush(stdout);
    within = within && perGuide <= kMostPerGuide;
  }
  fs::remove_all(scratch);
  if (!within) bench::fail("the whole check held more than 1 KiB a guide beyond the start after it");
  return 0;
}
