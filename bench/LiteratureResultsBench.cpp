// What one more page of literature results costs once the list holds 980 rows of long titles
// and keywords: the 20-record reply, as the HTTP client hands it over parsed, read into records, each new row measured once
// and kept, and the table reloaded and laid out as a 603-point screen shows it. The bare
// baseline in the same run measures the same 20 records' lines with the platform's text
// measure alone. Goal: at most 1.3 times the baseline and under 8 ms a page; both figures
// (min, median, max of the repetitions) and the ratio of the medians are printed.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Literature/ArticleMode.h"
#include "Literature/ArticleTableViewCell.h"
#include "Literature/ArticleViewController.h"
#include "Literature/LiteratureApi.h"
#include "Tool/AllocDeallocViewController.h"
#include "base/KeyValue.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/Value.h"
#include "ui/Font.h"
#include "ui/TextMeasure.h"

namespace {

constexpr int kPageSize = 20;
constexpr int kPages = 50;
constexpr int kRepetitions = 9;
constexpr double kWidth = 375;

base::Value record(int n) {
  std::string title = "2型糖尿病患者强化胰岛素治疗与口服降糖药联合方案对血糖波动、胰岛β细胞功能及心血管事件风险影响的多中心随机对照研究";
  title += std::to_string(n);
  std::string keywords = "糖尿病;胰岛素;血糖波动;β细胞功能;心血管风险;随机对照试验;多中心研究;";
  keywords += std::to_string(n);
  return {{"Title", title},
          {"Creator", "王建国;李晓梅;张伟;刘芳;陈志强;杨丽"},
          {"Source", "中华内分泌代谢杂志"},
          {"Year", std::to_string(2008 + n % 17)},
          {"KeyWords", keywords},
          {"Conference", n % 3 == 0 ? "中华医学会糖尿病学分会全国学术会议" : ""},
          {"ArticleID", "qk-" + std::to_string(n)},
          {"DBID", "WF_QK"}};
}

// The reply of page `page` (from 0), as the server sends it.
std::string reply(int page) {
  base::Value records = base::Value::array();
  for (int n = page * kPageSize; n < (page + 1) * kPageSize; ++n) records.push_back(record(n));
  return base::Value({{"Total", kPages * kPageSize}, {"Records", records}, {"code", 0}}).dump();
}

std::vector<ArticleMode> page(int index) {
  return *LiteratureApi::searchPageFrom(base::parseJson(reply(index))).value().records;
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double maximum(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// The page read and appended, and (when `laidOut`) the table laid out as the screen shows it.
void appended(benchmark::State& state, bool laidOut) {
  auto screen = AllocDeallocViewController::create<ArticleViewController>();
  screen->view()->setFrame({0, 64, kWidth, 603});
  std::vector<std::vector<ArticleMode>> earlier;
  for (int p = 0; p < kPages - 1; ++p) earlier.push_back(page(p));
  const base::Value last = base::parseJson(reply(kPages - 1));
  for (auto _ : state) {
    state.PauseTiming();
    screen->removeAllRecords();
    for (const auto& rows : earlier) screen->appendRecords(rows);
    screen->view()->layoutIfNeeded();
    state.ResumeTiming();
    const auto answer = LiteratureApi::searchPageFrom(last);
    screen->appendRecords(*answer.value().records);
    if (laidOut) screen->view()->layoutIfNeeded();
    if (screen->dataArray().size() != static_cast<std::size_t>(kPages * kPageSize))
      state.SkipWithError("the page was not appended");
  }
  state.counters["rows"] = static_cast<double>(screen->dataArray().size());
}
void pageAppended(benchmark::State& state) { appended(state, true); }
BENCHMARK(pageAppended)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum);

// The same without the layout: what the table's own layout adds is the difference.
void pageAppendedUnlaid(benchmark::State& state) { appended(state, false); }
BENCHMARK(pageAppendedUnlaid)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum);

// The part of a page that is no measuring or drawing: the parsed reply read into records.
void replyRead(benchmark::State& state) {
  const base::Value last = base::parseJson(reply(kPages - 1));
  for (auto _ : state) {
    auto answer = LiteratureApi::searchPageFrom(last);
    benchmark::DoNotOptimize(answer);
    if (!answer.isAccepted() || !answer.value().records ||
        answer.value().records->size() != static_cast<std::size_t>(kPageSize))
      state.SkipWithError("the reply was not read");
  }
}
BENCHMARK(replyRead)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum);

void bareMeasure(benchmark::State& state) {
  const std::vector<ArticleMode> records = page(kPages - 1);
  const ui::Font title = ui::Font::systemFont(16);
  const ui::Font line = ui::Font::systemFont(14);
  const ui::Size box{kWidth - 20, std::numeric_limits<double>::max()};
  for (auto _ : state) {
    double total = 0;
    for (const auto& record : records)
      for (const auto& shown : ArticleTableViewCell::linesOf(record))
        total += ui::TextMeasure::boundingRect(shown.text, box, ui::UsesLineFragmentOrigin,
                                               shown.isTitle ? title : line)
                     .height();
    benchmark::DoNotOptimize(total);
    if (!(total > 0)) state.SkipWithError("the records have no height");
  }
}
BENCHMARK(bareMeasure)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum);

}  // namespace

int main(int argc, char** argv) {
  base::setLogLevel(base::LogLevel::Off);
  const std::filesystem::path root = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  const auto home = root / ("literature-bench-" + std::to_string(::getpid()));
  base::paths::setHome(home);
  auto times = bench::runSelected(&argc, argv);
  std::filesystem::remove_all(home);
  if (!times) return 1;
  const double appended = (*times)["pageAppended"];
  const double bare = (*times)["bareMeasure"];
  const double read = (*times)["replyRead"];
  const double unlaid = (*times)["pageAppendedUnlaid"];
  if (appended > 0 && bare > 0)
    std::printf("page appended at %d rows: %.1f us (of which the reply read %.1f us, the table's layout %.1f us), "
                "bare measure of its 20 records %.1f us, ratio %.2fx (goal 1.3x, under 8000 us)\n",
                kPages * kPageSize, appended, read, unlaid > 0 ? appended - unlaid : 0.0, bare, appended / bare);
  return 0;
}
