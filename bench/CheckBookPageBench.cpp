// What one more page costs an examination tab of the handbook that holds 1,000 rows (50
// pages): the 20-row reply read into a page, appended, the whole copy written as the tab
// keeps it (nulls made empty texts, an XML property list written atomically), and the rows
// a 554-point table shows mapped into categories and filled into their cells. The copy's
// write alone is measured too, against the bare baseline in the same run, round by round: a
// plain base::writePropertyList of the same 1,020 rows. Goals: the copy's write at most 1.3
// times the bare write, and the whole page under 16 ms (one frame at 60 Hz). Times are
// printed as min, median and max of the repetitions.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "References/CheckBookModel.h"
#include "References/CheckCell.h"
#include "References/ReferencesApi.h"
#include "Tool/BasicViewController.h"
#include "Tool/CommonTool.h"
#include "base/KeyValue.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/Value.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"

namespace {

constexpr int kPageSize = 20;
constexpr int kHeld = 1000;
constexpr double kTableHeight = 554;
constexpr double kRowHeight = 44;
constexpr int kRepetitions = 15;

base::Value row(int n) {
  base::Value row = base::Value::object();
  row["id"] = std::to_string(5000 + n);
  row["name"] = "血液一般检查第" + std::to_string(n) + "项";
  // Servers send nulls: one row in five.
  row["remark"] = n % 5 == 0 ? base::Value(nullptr) : base::Value("化学检查");
  return row;
}

const std::string& reply() {
  static const std::string text = [] {
    base::Value list = base::Value::array();
    for (int n = kHeld + 1; n <= kHeld + kPageSize; ++n) list.push_back(row(n));
    return base::Value{{"code", 0}, {"msg", "获取成功"}, {"list", list}}.dump();
  }();
  return text;
}

base::Value held() {
  base::Value rows = base::Value::array();
  for (int n = 1; n <= kHeld; ++n) rows.push_back(row(n));
  return rows;
}

// The tab's table: each shown row mapped into a category and filled into its cell.
class Rows : public ui::TableViewDataSource {
 public:
  base::Value rows = base::Value::array();
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(rows.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto cell = CheckCell::cellWithTableView(table);
    cell->setCheckBookModel(base::kv::from<CheckBookModel>(rows.at(static_cast<std::size_t>(path.row))));
    return cell;
  }
};

// The screen's own writer of its copies.
std::shared_ptr<BasicViewController> writer() {
  static auto screen = std::make_shared<BasicViewController>();
  return screen;
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double maximum(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void pageReceived(benchmark::State& state) {
  auto table = ui::TableView::create({0, 0, 375, kTableHeight});
  table->setRowHeight(kRowHeight);
  auto rows = std::make_shared<Rows>();
  table->setDataSource(rows);
  const base::Value first = CommonTool::nullArr(held());
  for (auto _ : state) {
    state.PauseTiming();
    rows->rows = first;
    state.ResumeTiming();
    const auto page = ReferencesApi::handbookPageFrom(base::parseJson(reply()), "name");
    for (const auto& entry : page.rows) rows->rows.push_back(CommonTool::changeType(entry));
    if (writer()->saveData(rows->rows, "physics.arch").empty()) state.SkipWithError("refused");
    table->reloadData();
    table->layoutIfNeeded();
    if (page.rows.size() != static_cast<std::size_t>(kPageSize) || table->visibleCells().empty()) state.SkipWithError("the page was not shown");
  }
  state.counters["rows"] = static_cast<double>(rows->rows.size());
}
BENCHMARK(pageReceived)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum);

// The rows after the page, as the tab holds them: nulls already empty texts.
base::Value afterPage() {
  base::Value rows = CommonTool::nullArr(held());
  for (const auto& entry : ReferencesApi::handbookPageFrom(base::parseJson(reply()), "name").rows)
    rows.push_back(CommonTool::changeType(entry));
  return rows;
}

// The copy's write and the bare write, in alternating rounds so that both meet the same
// load of a shared machine; each round's time per write, in milliseconds.
struct Writes {
  std::vector<double> cache;
  std::vector<double> bare;
};

Writes compareWrites(int rounds, int perRound) {
  const base::Value rows = afterPage();
  const auto bareFile = base::paths::documents() / "bare.arch";
  Writes writes;
  const auto timed = [perRound](const auto& write) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < perRound; ++i) write();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / perRound;
  };
  for (int round = 0; round < rounds; ++round) {
    writes.cache.push_back(
        timed([&] { bench::require(!writer()->saveData(rows, "physics.arch").empty(), "the copy was not written"); }));
    writes.bare.push_back(
        timed([&] { bench::require(base::writePropertyList(rows, bareFile), "the bare copy was not written"); }));
  }
  return writes;
}

}  // namespace

int main(int argc, char** argv) {
  base::setLogLevel(base::LogLevel::Off);
  // Both write to the same file system, in memory where the system has one.
  const std::filesystem::path root = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  const auto home = root / ("checkbook-bench-" + std::to_string(::getpid()));
  base::paths::setHome(home);
  std::filesystem::create_directories(base::paths::documents());
  auto times = bench::runSelected(&argc, argv);
  const Writes writes = compareWrites(kRepetitions, 20);
  std::filesystem::remove_all(home);
  if (!times) return 1;
  const double page = (*times)["pageReceived"];
  if (page > 0) std::printf("one more page at %d rows: %.2f ms median (goal 16 ms)\n", kHeld + kPageSize, page);
  const double cache = bench::median(writes.cache);
  const double bare = bench::median(writes.bare);
  std::printf("copy write min %.2f median %.2f max %.2f ms; bare write min %.2f median %.2f max %.2f ms; "
              "ratio of medians %.2fx (goal 1.3x)\n",
              minimum(writes.cache), cache, maximum(writes.cache), minimum(writes.bare), bare, maximum(writes.bare),
              cache / bare);
  return 0;
}
