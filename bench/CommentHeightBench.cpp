// What the comment list's row heights cost: the heights of 1,000 comments with 0 to 5
// replies each, as the list asks the row for them (getCellHeightWithCommentModel), and the
// heights of a 100-row reload. The bare baseline in the same run measures the same texts
// once each with the platform's text layout: each comment's name, text and reply-count
// title, and each reply's name line and text. Goals: at most 1.5 times the baseline, and a
// 100-row reload within one frame (16.7 ms); the figures and the ratio are printed.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "News/CommentCell.h"
#include "News/CommentModel.h"
#include "base/Log.h"
#include "base/Value.h"
#include "ui/Font.h"
#include "ui/Screen.h"
#include "ui/TextLayout.h"

namespace {

constexpr int kComments = 1000;
constexpr int kReload = 100;
constexpr int kMostReplies = 5;

base::Value person(int n) {
  static const char* names[] = {"李明", "王芳", "张华", "赵医生", "陈医生", "Anna Lee"};
  return {{"name", names[n % 6]}, {"photo", ""}, {"id", std::to_string(20000 + n % 6)}};
}

std::string text(int n) {
  std::string out = "共识对血糖控制目标的分层很有参考价值";
  for (int i = 0; i < n % 4; ++i) out += "，老年患者尤其要个体化，基层医生可以参考执行";
  return out + "。";
}

const std::vector<CommentModel>& comments() {
  static const std::vector<CommentModel> all = [] {
    std::vector<CommentModel> made;
    for (int n = 0; n < kComments; ++n) {
      base::Value list = base::Value::array();
      for (int r = 0; r < n % (kMostReplies + 1); ++r) {
        base::Value entry = {{"id", std::to_string(n * 10 + r)}, {"doc", person(n + r + 1)},
                             {"content", text(n + r)}, {"pid", std::to_string(n)}};
        if (r % 2 == 0) entry["todoc"] = person(n);
        list.push_back(entry);
      }
      made.push_back(CommentModel::from(
          {{"id", n}, {"doc", person(n)}, {"content", text(n)}, {"list", list}, {"praiseNum", n % 9}}));
    }
    return made;
  }();
  return all;
}

void heightsOf(benchmark::State& state, std::size_t count) {
  const auto& all = comments();
  for (auto _ : state) {
    double total = 0;
    for (std::size_t i = 0; i < count; ++i) total += CommentCell::getCellHeightWithCommentModel(all[i]);
    benchmark::DoNotOptimize(total);
    if (!(total > 0)) state.SkipWithError("the rows have no height");
  }
}

void rowHeights(benchmark::State& state) { heightsOf(state, kComments); }
BENCHMARK(rowHeights)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void reloadHeights(benchmark::State& state) { heightsOf(state, kReload); }
BENCHMARK(reloadHeights)->Unit(benchmark::kMicrosecond)->Repetitions(9);

// The same texts, each measured once with the platform's layout.
struct Texts {
  std::string value;
  double fontSize;
  double width;
};

std::vector<Texts> bareTexts() {
  const double width = ui::Screen::main().bounds().width();
  std::vector<Texts> texts;
  for (const auto& comment : comments()) {
    texts.push_back({comment.author().name, 15, width});
    texts.push_back({comment.content, 14, width - 56});
    const auto replies = comment.replies();
    texts.push_back({"回复（" + std::to_string(replies.size()) + "）", 14, width});
    for (const auto& entry : replies) {
      const SubListModel reply = SubListModel::from(entry);
      texts.push_back({reply.nameLine(), 15, width});
      texts.push_back({reply.content, 14, width - 84});
    }
  }
  return texts;
}

void bareMeasure(benchmark::State& state) {
  const auto texts = bareTexts();
  for (auto _ : state) {
    double total = 0;
    for (const auto& each : texts)
      total += ui::TextLayout::measure(each.value, ui::Font::systemFont(each.fontSize), {each.width, 999}, 0,
                                       ui::LineBreakMode::WordWrap)
                   .height;
    benchmark::DoNotOptimize(total);
    if (!(total > 0)) state.SkipWithError("the texts have no height");
  }
}
BENCHMARK(bareMeasure)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  base::setLogLevel(base::LogLevel::Off);
  (void)comments();
  auto times = bench::runSelected(&argc, argv);
  if (!times) return 1;
  const double all = (*times)["rowHeights"];
  const double reload = (*times)["reloadHeights"];
  const double bare = (*times)["bareMeasure"];
  if (all > 0 && bare > 0)
    std::printf("1,000 comments: row heights %.1f us, bare measuring %.1f us, ratio %.2fx (goal 1.5x); "
                "100-row reload %.1f us (goal 16700 us)\n",
                all, bare, all / bare, reload);
  return 0;
}
