// A start of the app on a home holding N downloaded guides, N = 0, 100, 1,000 and 10,000, each
// guide kept as the application keeps it: its record, its PDF and the resume record beside it.
// The data is the application's own: the app is run once on a fresh home through the demo (log
// in, download a guide), and that home's record row, PDF and resume record are copied N times
// under other guide ids and titles. Per size:
//   - the start: the app started on the home and quit, the CPU of all its threads and its peak
//     resident memory (the median of the runs), and beside it what it costs over a start with
//     no guide (the goal: within 0.5 s at 10,000);
//   - the launch's record steps alone (the stores made and the folder listed again, as the
//     start runs them), in a child of their own: the part of the start that grows with guides;
//   - the downloads list: the app started and walked to "我的下载" / "临床指南", less the start;
//   - the store alone on the same data: the download folder's names read and the records
//     table's rows read bare (readdir and sqlite3).
// Then the growth exponents between the two largest sizes. The benchmark stops with an error
// when a start did not succeed: the app failing, the downloads list (the application's own,
// read before and after) not the same N guides in the same order, or the walk not showing the
// first guide. GUIDE_START_BENCH_RUNS sets the runs (3), GUIDE_START_BENCH_SIZES the sizes
// ("0,100,1000,10000"); an argument names another app.

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AppLaunches.h"
#include "BenchSupport.h"
#include "Literature/LiteratureScreens.h"
#include "Literature/RecordDownloader.h"
#include "References/ClinicGuideModel.h"
#include "StoredGuides.h"
#include "base/Paths.h"

namespace {

namespace fs = std::filesystem;

// Runs `work` in a child on `home`; what it writes back, or none when it failed.
std::optional<std::string> inChild(const fs::path& home, const std::function<std::string()>& work) {
  int result[2];
  if (pipe(result) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(result[0]);
    base::paths::setHome(home);
    const std::string text = work();
    for (std::size_t at = 0; at < text.size();) {
      const ssize_t n = write(result[1], text.data() + at, text.size() - at);
      if (n <= 0) _exit(1);
      at += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(result[1]);
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = read(result[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(result[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

// The doctor's finished guides as the application lists them: title and file, one a line.
std::optional<std::string> listedGuides(const fs::path& home) {
  return inChild(home, [] {
    std::string lines;
    for (const auto& guide : RecordDownloader::create()->downloadedPdf())
      lines += guide->title + "\t" + guide->fileUrl + "\n";
    return lines;
  });
}

// The launch's record steps, as the start runs them: CPU ms of the child's thread.
double launchSteps(const fs::path& home) {
  const auto text = inChild(home, [] {
    const double start = bench::threadCpuSeconds();
    LiteratureScreens::createDownloadRecords();
    LiteratureScreens::createArticleStores();
    return std::to_string((bench::threadCpuSeconds() - start) * 1e3);
  });
  return text ? std::atof(text->c_str()) : -1;
}

// The store alone: the folder's guide names and the records table's rows, read bare.
double storeOnly(const fs::path& home, int count) {
  const double start = bench::threadCpuSeconds();
  int names = 0;
  if (DIR* folder = opendir(bench::guideFolder(home).c_str())) {
    while (const dirent* entry = readdir(folder)) {
      const std::string_view name(entry->d_name);
      names += name.starts_with("id=") && name.ends_with(".pdf") ? 1 : 0;
    }
    closedir(folder);
  }
  sqlite3* db = nullptr;
  int rows = 0;
  const fs::path store = home / "Documents" / "downloadfile.sqlite";
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "select fileUrl, filePath, progree, title, userid, state from downloadFile", -1,
                       &statement, nullptr);
    std::size_t bytes = 0;
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
      for (int column : {0, 1, 3, 4}) bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
      benchmark::DoNotOptimize(sqlite3_column_double(statement, 2));
      ++rows;
    }
    benchmark::DoNotOptimize(bytes);
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  const double ms = (bench::threadCpuSeconds() - start) * 1e3;
  return names == count && rows == count ? ms : -1;
}

double exponent(double small, double large) { return small > 0 && large > 0 ? std::log10(large / small) : NAN; }

std::vector<int> sizesFromSetting() {
  const char* setting = std::getenv("GUIDE_START_BENCH_SIZES");
  std::vector<int> sizes;
  std::stringstream list(setting && *setting ? setting : "0,100,1000,10000");
  for (std::string item; std::getline(list, item, ',');) sizes.push_back(std::atoi(item.c_str()));
  if (std::find(sizes.begin(), sizes.end(), 0) == sizes.end()) sizes.insert(sizes.begin(), 0);
  return sizes;
}

struct Figures {
  double start = 0, startPeak = 0, steps = 0, list = 0, listPeak = 0, store = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string app = argc > 1 ? argv[1] : DOCTOR_APP_PATH;
  const char* runsSetting = std::getenv("GUIDE_START_BENCH_RUNS");
  const int runs = runsSetting ? std::max(1, std::atoi(runsSetting)) : 3;
  const fs::path scratch = fs::temp_directory_path() / ("guide-start-bench-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  const fs::path templateHome = scratch / "template";
  const auto guide = bench::downloadOneGuide(app, templateHome, scratch);
  if (!guide) {
    std::printf("error: the demo's guide download did not leave its record, PDF and resume record\n");
    fs::remove_all(scratch);
    return 1;
  }
  std::printf("a start of %s on a home of N downloaded guides (copies of \"%s\", %zu bytes, as the app "
              "stored it), median of %d runs:\n",
              app.c_str(), guide->title.c_str(), guide->pdf.size(), runs);
  const std::string walk = "tab 3\ntap 我的下载\ntap 临床指南\nquit\n";
  std::map<int, Figures> figures;
  bool ok = true;
  for (const int count : sizesFromSetting()) {
    const fs::path home = scratch / ("home-" + std::to_string(count));
    if (!bench::makeHome(templateHome, *guide, count, home)) {
      std::printf("error: the home of %d guides could not be made\n", count);
      ok = false;
      break;
    }
    const auto before = listedGuides(home);
    std::vector<double> starts, startPeaks, steps, walks, walkPeaks, stores;
    for (int run = 0; run < runs && ok; ++run) {
      const bench::Usage start = bench::launch(app, home, "quit\n", scratch);
      const bench::Usage listed = bench::launch(app, home, walk, scratch);
      ok = start.ok && listed.ok;
      if (!ok) std::printf("error: a start on %d guides failed\n", count);
      const std::string first = count ? "\"" + guide->title + "\"" : "TableView #2000";
      if (ok && listed.output.find(first) == std::string::npos) {
        std::printf("error: the walk on %d guides did not show the downloads list's first guide\n", count);
        ok = false;
      }
      starts.push_back(start.cpuMs);
      startPeaks.push_back(start.peakMiB);
      walks.push_back(listed.cpuMs);
      walkPeaks.push_back(listed.peakMiB);
      steps.push_back(launchSteps(home));
      stores.push_back(storeOnly(home, count));
      if (steps.back() < 0 || stores.back() < 0) {
        std::printf("error: the record steps or the bare reading on %d guides failed\n", count);
        ok = false;
      }
    }
    const auto after = listedGuides(home);
    const auto lines = before ? std::count(before->begin(), before->end(), '\n') : -1;
    if (ok && (!before || !after || *before != *after || lines != count)) {
      std::printf("error: after the starts the downloads list is not the %d guides it was (%ld before)\n", count,
                  static_cast<long>(lines));
      ok = false;
    }
    if (!ok) break;
    Figures& f = figures[count];
    f = {bench::median(starts), bench::median(startPeaks), bench::median(steps),
         bench::median(walks) - bench::median(starts), bench::median(walkPeaks), bench::median(stores)};
    const Figures& none = figures[0];
    std::printf("  %6d guides: start %8.1f ms CPU (%+8.1f ms over none), peak %6.1f MiB; record steps %8.1f ms; "
                "downloads list %8.1f ms beyond the start (walk peak %6.1f MiB); store only %6.2f ms\n",
                count, f.start, f.start - none.start, f.startPeak, f.steps, f.list, f.listPeak, f.store);
    std::fflush(stdout);
    fs::remove_all(home);
  }
  fs::remove_all(scratch);
  if (!ok) return 1;
  if (figures.size() >= 3) {
    const auto large = std::prev(figures.end()), small = std::prev(large);
    const Figures &a = small->second, &b = large->second, &none = figures[0];
    std::printf("growth exponent %d to %d guides: start over none %.2f, record steps %.2f, downloads list %.2f, "
                "store only %.2f (goal: start over none at most 1.1)\n",
                small->first, large->first, exponent(a.start - none.start, b.start - none.start),
                exponent(a.steps - none.steps, b.steps - none.steps), exponent(a.list, b.list),
                exponent(a.store, b.store));
    std::printf("start with %d guides: %.1f ms over a start with none (goal 500 ms)\n", large->first,
                b.start - none.start);
  }
  return 0;
}
