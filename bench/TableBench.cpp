// What a long list costs: reloadData of a 10,000-row table whose delegate measures each
// comment's height (and the same with heights measured once and kept), a full scroll through
// it in 44-point steps with cells dequeued, filled and laid out, and measuring 1,000
// comment-sized texts. Goals: a reload measuring every row within 8 ms, a scroll step under
// 1 ms; main() prints the measuring reload against the kept-heights one of the same run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "BenchSupport.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextMeasure.h"

namespace {

constexpr int kRows = 10000;
constexpr double kWidth = 375;
// The width the heights are measured at: 375 less 30 gives 345 points.
constexpr double kTextWidth = kWidth - 30;

// Built on the first call and then shared, so the heights are measured in the same font the cells
// are given.
const ui::Font& commentFont() {
  static const ui::Font font = ui::Font::systemFont(14);
  return font;
}

// Comments of 20 to 140 characters, Chinese with some ASCII and emoji, always the same.
std::vector<std::string> comments(int count) {
  static const std::vector<std::string> pieces{"医生", "您好", "，",   "这个", "病例", "很",     "典型", "。",   "CT",
                                               " ",    "2016", "复查", "指南", "😀",    "thanks", "建议", "随访", "！"};
  // The generator restarts from the same seed on each call, so comments(1000) gives the first
  // 1,000 texts of comments(10000).
  std::mt19937 random(7);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    std::string text;
    // The target is 20 to 139, counted as UTF-8 bytes over three, the size of one Chinese
    // character. A target of 20 stops at 60 bytes, which is ten two-character words; ASCII counts
    // for less, so "thanks" adds only 2.
    int target = 20 + static_cast<int>(random() % 120);
    while (static_cast<int>(text.size()) / 3 < target) text += pieces[random() % pieces.size()];
    out.push_back(std::move(text));
  }
  return out;
}

double measuredHeight(const std::string& text) {
  auto rect = ui::TextMeasure::boundingRect(text, {kTextWidth, 0}, ui::UsesLineFragmentOrigin, commentFont());
  // A text 33.4 points high gives 34 + 20 = 54. The reload checks below rely on this 20: content
  // taller than 20 points a row shows that the texts added height of their own.
  return std::ceil(rect.height()) + 20;
}

struct Comments : ui::TableViewDataSource, ui::TableViewDelegate {
  std::vector<std::string> texts = comments(kRows);
  // Read by row without a bounds check, so it needs a height for every row before measureEachTime
  // is turned off.
  std::vector<double> kept;  // heights measured once, when filled
  bool measureEachTime = true;

  int numberOfRowsInSection(ui::TableView&, int) override { return kRows; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto cell = table.dequeueReusableCell("comment");
    // Font and line count are set once, when a cell is made. The text is set on every call, since
    // a reused cell still holds another row's.
    if (!cell) {
      cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "comment");
      cell->textLabel()->setNumberOfLines(0);
      cell->textLabel()->setFont(commentFont());
    }
    cell->textLabel()->setText(texts[path.row]);
    return cell;
  }
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
    return measureEachTime ? measuredHeight(texts[path.row]) : kept[path.row];
  }
};

std::shared_ptr<ui::TableView> makeTable(const std::shared_ptr<Comments>& source) {
  auto table = ui::TableView::create({0, 0, kWidth, 667});
  table->setDataSource(source);
  table->setDelegate(source);
  // The first layout is done here, before the callers' timed loops begin.
  table->layoutIfNeeded();
  return table;
}

void reloadDataMeasuringEveryRow(benchmark::State& state) {
  auto source = std::make_shared<Comments>();
  auto table = makeTable(source);
  for (auto _ : state) table->reloadData();
  // Checked after the loop, so it costs no measured time. The negated comparison also fails on a
  // NaN height.
  if (table->numberOfRowsInSection(0) != kRows || !(table->contentSize().height > kRows * 20))
    state.SkipWithError("the rows were not measured");
  state.counters["rows"] = kRows;
}
BENCHMARK(reloadDataMeasuringEveryRow)->Unit(benchmark::kMillisecond);

void reloadDataWithKeptHeights(benchmark::State& state) {
  auto source = std::make_shared<Comments>();
  // Filled before the flag is turned off and the table made, as the table may ask for heights from
  // then on.
  for (const auto& text : source->texts) source->kept.push_back(measuredHeight(text));
  source->measureEachTime = false;
  auto table = makeTable(source);
  for (auto _ : state) table->reloadData();
  if (table->numberOfRowsInSection(0) != kRows || !(table->contentSize().height > kRows * 20))
    state.SkipWithError("the rows were not laid out");
  state.counters["rows"] = kRows;
}
BENCHMARK(reloadDataWithKeptHeights)->Unit(benchmark::kMillisecond);

void fullScrollIn44PointSteps(benchmark::State& state) {
  auto source = std::make_shared<Comments>();
  auto table = makeTable(source);
  // The last offset that still fills the view. With content 1,067 high and a view of 667 it is
  // 400, and y runs from 0 to 396 in 10 steps.
  double end = table->contentSize().height - table->bounds().height();
  long steps = 0;
  for (auto _ : state) {
    for (double y = 0; y <= end; y += 44) {
      table->setContentOffset({0, y});
      // Laying out inside the loop puts the cells' work into the step that caused it.
      table->layoutIfNeeded();
      ++steps;
    }
    if (steps == 0 || table->visibleCells().empty()) state.SkipWithError("the list was not scrolled through");
    table->setContentOffset({0, 0});
  }
  state.counters["steps"] = static_cast<double>(steps) / state.iterations();
  // Inverting the rate gives seconds per step: 10,000 steps in 2 s show as 0.0002. It takes the
  // steps of all iterations, because the rate divides by the whole run's time.
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(fullScrollIn44PointSteps)->Unit(benchmark::kMillisecond);

void measureOneThousandComments(benchmark::State& state) {
  auto texts = comments(1000);
  double total = 0;
  for (auto _ : state)
    for (const auto& text : texts) total += measuredHeight(text);
  benchmark::DoNotOptimize(total);
  if (!(total > 0)) state.SkipWithError("the texts have no height");
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(measureOneThousandComments)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  auto times = bench::runSelected(&argc, argv);
  if (!times) return 1;
  auto& ms = *times;
  // These keys repeat the benchmark functions' names, so a renamed function must be renamed here
  // too.
  const double measuring = ms["reloadDataMeasuringEveryRow"], kept = ms["reloadDataWithKeptHeights"];
  if (measuring > 0 && kept > 0)
    std::printf("\nreload of %d rows: measuring every row %.2f ms (goal 8 ms), heights kept %.2f ms; "
                "measuring costs %.2f ms more\n",
                kRows, measuring, kept, measuring - kept);
  // The goals are only printed; missing one does not change the exit code.
  return 0;
}
