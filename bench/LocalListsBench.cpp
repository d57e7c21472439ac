// The lists of a local store, opened over a store of N rows, N = 1,000, 10,000 and 100,000:
//   - the guides' downloads list ("已下载" and "下载中", the screen laid out with a screenful of
//     rows) over N finished downloads of the signed-in doctor, each kept as the application keeps
//     it: its record, its PDF and the resume record beside it;
//   - the literature search history (the field picker laid out with its rows) over N terms.
// The data is the application's own: one download recorded and one term stored through the
// application, their rows then copied N times bare (other ids, titles and terms). Each size runs
// in a child of its own, which prints the median CPU of an opening of each screen and its peak
// resident memory, beside the store alone on the same data: the rows the screen shows read bare
// with sqlite3 (the first page of the doctor's finished records in the table's order; the ten
// newest terms), and the whole table read bare. Then the growth exponents between the two
// largest sizes. A screen that does not show the first rows (the first guides in the table's
// order; the ten newest terms, newest first) stops the benchmark with an error.
// LOCAL_LISTS_BENCH_RUNS sets the openings per size (5), LOCAL_LISTS_BENCH_SIZES the sizes.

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
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "BenchSupport.h"
#include "Literature/ArticleSecViewController.h"
#include "Literature/ComboBoxView.h"
#include "Literature/DataBase.h"
#include "Literature/LiteratureScreens.h"
#include "Literature/LoadedViewController.h"
#include "Literature/LoadedViewTableViewCell.h"
#include "References/ClinicGuideModel.h"
#include "References/ReferencesScreens.h"
#include "StoredGuides.h"
#include "Tool/AllocDeallocViewController.h"
#include "base/Paths.h"
#include "net/Digest.h"
#include "net/ResumeRecord.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDoctor = "10086";
constexpr const char* kTitle = "中国高血压防治指南";
constexpr const char* kTerm = "高血压";
// The rows of the downloads list read bare: a page of three screenfuls, as the list reads on
// opening.
constexpr int kPageRows = 39;

std::string titleOf(int i) { return i == 0 ? std::string(kTitle) : std::string(kTitle) + " " + std::to_string(i); }
std::string termOf(int i) { return std::string(kTerm) + " " + std::to_string(i); }

// Runs `work` in a child; its exit status and peak resident memory.
struct ChildRun {
  bool ok = false;
  double peakMiB = 0;
};
ChildRun inChild(const std::function<bool()>& work) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    const bool ok = work();
    std::fflush(stdout);
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return {};
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0, static_cast<double>(usage.ru_maxrss) / 1024};
}

bool execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A home of `count` finished guide downloads and `count` search terms, the signed-in doctor's.
bool makeHome(const fs::path& home, int count) {
  fs::remove_all(home);
  // The application records one download and stores one term.
  const bool made = inChild([&] {
    base::paths::setHome(home);
    DoctorInfo().saveDoctorInfoWithDict({{"pid", kDoctor}, {"isjob", "2"}, {"realname", "王示例"}});
    LiteratureScreens::createDownloadRecords();
    LiteratureScreens::createArticleStores();
    ClinicGuideModel guide;
    guide.id = "8";
    ReferencesScreens::setUpGuideTask(guide, kDoctor);
    const fs::path file = LiteratureScreens::downloadFolder() / guide.taskName;
    const std::string pdf =
        bench::readFile(base::Bundle::main().resourcePath() / "demo" / "static" / "guide-sample.pdf");
    if (pdf.empty() || !bench::writeFile(file, pdf) ||
        !net::ResumeRecord{"\"v1\"", pdf.size(), pdf.size(), net::sha256Hex(pdf)}.write(file))
      return false;
    LiteratureScreens::recordDownload(guide.downloadurl, file.string(), 1, 2, kTitle, kDoctor);
    DataBase::sharedDemoDB()->insertArticleWithArticle(termOf(0));
    return true;
  }).ok;
  if (!made) return false;
  // Its rows and files copied bare.
  const auto guide = bench::readStoredGuide(home);
  if (!guide || !bench::addCopies(home, *guide, count)) return false;
  sqlite3* db = nullptr;
  if (sqlite3_open((home / "Documents" / "Article.sqlite").c_str(), &db) != SQLITE_OK) return false;
  bool ok = execute(db, "begin");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "insert into Article values(?)", -1, &insert, nullptr);
  for (int i = 1; ok && i < count; ++i) {
    const std::string term = termOf(i);
    sqlite3_reset(insert);
    sqlite3_bind_text(insert, 1, term.c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(insert) == SQLITE_DONE;
  }
  sqlite3_finalize(insert);
  ok = ok && execute(db, "commit");
  sqlite3_close(db);
  return ok;
}

std::shared_ptr<ui::TableView> tableIn(const std::shared_ptr<ui::View>& root, int tag) {
  if (auto table = std::dynamic_pointer_cast<ui::TableView>(root); table && (tag == 0 || table->tag() == tag))
    return table;
  for (const auto& subview : root->subviews())
    if (auto found = tableIn(subview, tag)) return found;
  return nullptr;
}

// The texts of the rows a table shows, top to bottom: each cell's title.
std::vector<std::string> shownTexts(ui::TableView& table) {
  std::vector<std::pair<int, std::string>> rows;
  for (const auto& cell : table.visibleCells()) {
    const auto path = table.indexPathForCell(*cell);
    const auto downloaded = std::dynamic_pointer_cast<LoadedViewTableViewCell>(cell);
    rows.emplace_back(path ? path->row : -1, downloaded ? downloaded->titleLabel()->text() : cell->textLabel()->text());
  }
  std::sort(rows.begin(), rows.end());
  std::vector<std::string> texts;
  for (auto& [row, text] : rows) texts.push_back(std::move(text));
  return texts;
}

bool failed(const char* what) {
  std::fprintf(stderr, "  %s\n", what);
  return false;
}

// The downloads list opened and laid out; whether it showed the first guides in order.
bool openDownloads() {
  auto lists = AllocDeallocViewController::create<LoadedViewController>();
  lists->setIsArticle(false);
  auto root = lists->view();
  root->setFrame({0, 64, 375, 603});
  root->layoutIfNeeded();
  auto table = tableIn(root, LoadedViewController::kLoadedTableTag);
  if (!table) return failed("the downloads list has no table");
  const auto titles = shownTexts(*table);
  if (titles.size() < 8) return failed("the downloads list shows fewer than 8 rows");
  for (std::size_t i = 0; i < titles.size(); ++i)
    if (titles[i] != titleOf(static_cast<int>(i))) return failed("the downloads list shows other titles");
  return true;
}

// The field picker opened and laid out; whether it showed the ten newest terms, newest first.
bool openHistory(int count) {
  auto picker = AllocDeallocViewController::create<ArticleSecViewController>();
  auto root = picker->view();
  root->setFrame({0, 64, 375, 603});
  root->layoutIfNeeded();
  std::shared_ptr<ui::TableView> table;
  for (const auto& view : root->subviews())
    if (auto found = std::dynamic_pointer_cast<ui::TableView>(view);
        found && !table && !std::dynamic_pointer_cast<ComboBoxView>(view))
      table = found;
  if (!table || table->numberOfRowsInSection(0) != 10) return failed("the history has no table of ten rows");
  const auto terms = shownTexts(*table);
  if (terms.size() != 10) return failed("the history shows other than ten rows");
  for (int i = 0; i < 10; ++i)
    if (terms[static_cast<std::size_t>(i)] != termOf(count - 1 - i)) return failed("the history shows other terms");
  return true;
}

// CPU ms of `query` read bare, every column of every row; -1 when it gives other than `rows`.
double bare(const fs::path& store, const char* query, int rows) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
  const double start = bench::threadCpuSeconds();
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, query, -1, &statement, nullptr);
  int read = 0;
  std::size_t bytes = 0;
  while (statement && sqlite3_step(statement) == SQLITE_ROW) {
    for (int column = 0; column < sqlite3_column_count(statement); ++column)
      bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    ++read;
  }
  benchmark::DoNotOptimize(bytes);
  sqlite3_finalize(statement);
  const double ms = (bench::threadCpuSeconds() - start) * 1e3;
  sqlite3_close(db);
  return read == rows ? ms : -1;
}

template <typename Work>
double medianMs(int runs, Work&& work, bool& ok) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const double start = bench::threadCpuSeconds();
    ok = work() && ok;
    times.push_back((bench::threadCpuSeconds() - start) * 1e3);
  }
  return bench::median(times);
}

struct Figures {
  double list = 0, history = 0, peak = 0, listBare = 0, listBareAll = 0, historyBare = 0, historyBareAll = 0;
};

double exponent(double small, double large) { return small > 0 && large > 0 ? std::log10(large / small) : NAN; }

}  // namespace

int main() {
  const char* runsSetting = std::getenv("LOCAL_LISTS_BENCH_RUNS");
  const int runs = runsSetting ? std::max(1, std::atoi(runsSetting)) : 5;
  const char* sizesSetting = std::getenv("LOCAL_LISTS_BENCH_SIZES");
  std::vector<int> sizes;
  std::stringstream list(sizesSetting && *sizesSetting ? sizesSetting : "1000,10000,100000");
  for (std::string item; std::getline(list, item, ',');) sizes.push_back(std::max(11, std::atoi(item.c_str())));
  const fs::path scratch = fs::temp_directory_path() / ("local-lists-bench-" + std::to_string(getpid()));
  std::printf("the lists of local stores over N rows, median of %d openings (CPU), a child per size:\n", runs);
  std::map<int, Figures> figures;
  bool ok = true;
  for (const int count : sizes) {
    const fs::path home = scratch / std::to_string(count);
    if (!makeHome(home, count)) {
      std::printf("error: the home of %d rows could not be made\n", count);
      ok = false;
      break;
    }
    // The child writes its figures to a file: the parent adds its peak memory.
    const fs::path results = scratch / "figures";
    const ChildRun run = inChild([&] {
      base::paths::setHome(home);
      // The history's step of the launch.
      DataBase::sharedDemoDB()->createDataBase();
      DataBase::sharedDemoDB()->createTable();
      bool shown = true;
      Figures f;
      f.list = medianMs(runs, openDownloads, shown);
      f.history = medianMs(runs, [&] { return openHistory(count); }, shown);
      const fs::path downloads = home / "Documents" / "downloadfile.sqlite";
      const fs::path history = home / "Documents" / "Article.sqlite";
      const std::string page = "select fileUrl, filePath, title, progree from downloadFile where state = 2 AND "
                               "userid = '10086' order by rowid limit " + std::to_string(kPageRows);
      std::vector<double> listBare, listBareAll, historyBare, historyBareAll;
      for (int i = 0; i < runs; ++i) {
        listBare.push_back(bare(downloads, page.c_str(), kPageRows));
        listBareAll.push_back(bare(downloads, "select * from downloadFile where state = 2 AND userid = '10086'", count));
        historyBare.push_back(bare(history, "select ArticleHistory from Article order by rowid desc limit 10", 10));
        historyBareAll.push_back(bare(history, "select * from Article", count));
      }
      f.listBare = bench::median(listBare);
      f.listBareAll = bench::median(listBareAll);
      f.historyBare = bench::median(historyBare);
      f.historyBareAll = bench::median(historyBareAll);
      for (double figure : {f.listBare, f.listBareAll, f.historyBare, f.historyBareAll})
        if (figure < 0) shown = failed("a bare reading gave other rows");
      std::ofstream(results) << f.list << ' ' << f.history << ' ' << f.listBare << ' ' << f.listBareAll << ' '
                             << f.historyBare << ' ' << f.historyBareAll;
      return shown;
    });
    if (!run.ok) {
      std::printf("error: with %d rows a list did not show its first rows, or a bare reading failed\n", count);
      ok = false;
      break;
    }
    Figures& f = figures[count];
    std::ifstream(results) >> f.list >> f.history >> f.listBare >> f.listBareAll >> f.historyBare >> f.historyBareAll;
    f.peak = run.peakMiB;
    std::printf("  %6d rows: downloads list %8.3f ms (bare: first %d rows %6.3f ms, all rows %8.3f ms); search "
                "history %7.3f ms (bare: ten newest %6.3f ms, all rows %8.3f ms); peak %6.1f MiB\n",
                count, f.list, kPageRows, f.listBare, f.listBareAll, f.history, f.historyBare, f.historyBareAll,
                f.peak);
    std::fflush(stdout);
    fs::remove_all(home);
  }
  fs::remove_all(scratch);
  if (!ok) return 1;
  if (figures.size() >= 2) {
    const auto large = std::prev(figures.end()), small = std::prev(large);
    const Figures &a = small->second, &b = large->second;
    std::printf("growth exponent %d to %d rows: downloads list %.2f (bare first page %.2f), search history %.2f "
                "(bare ten newest %.2f), peak memory %.2f\n",
                small->first, large->first, exponent(a.list, b.list), exponent(a.listBare, b.listBare),
                exponent(a.history, b.history), exponent(a.historyBare, b.historyBare), exponent(a.peak, b.peak));
  }
  return 0;
}
