// What the real-name feed's rows cost: the heights of 100 posts (0 to 9 pictures, 0 to 5
// comments with replies, 0 to 7 praisers, texts of 10 to 400 characters) as the feed asks
// for them, and the six post cells a 667-point screen shows, built as the feed builds them.
// The bare baseline in the same run measures the same texts once each with the platform's
// text measuring: each post's text, each comment's line and each praise names text. Goals:
// the heights at most 2 times the baseline, and the heights plus the six cells within one
// frame (16.7 ms); the figures and the ratio are printed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Circle/RelaDetailCell.h"
#include "Circle/RelaNameTableCell.h"
#include "Circle/RelaNameView.h"
#include "Circle/RelaPraiseCell.h"
#include "base/Log.h"
#include "ui/Font.h"
#include "ui/Screen.h"
#include "ui/TextMeasure.h"

namespace {

constexpr int kPosts = 100;
constexpr int kShown = 6;
const char* kNames[] = {"李明", "王芳", "张伟", "刘洋", "黄敏", "陈静", "孙磊"};

std::string textOf(int n) {
  const int length = 10 + (n * 37) % 391;
  std::string text;
  for (int i = 0; i < length; ++i) text += (i % 17 == 16) ? "，" : (i % 5 == 0 ? "a" : "诊");
  return text;
}

const std::vector<RelaNameMode>& posts() {
  static const std::vector<RelaNameMode> all = [] {
    std::vector<RelaNameMode> made;
    for (int n = 0; n < kPosts; ++n) {
      RelaNameMode post;
      post.id = std::to_string(1000 + n);
      post.userid = std::to_string(10001 + n % 7);
      post.nickname = kNames[n % 7];
      post.content = textOf(n);
      for (int i = 0; i < n % 10; ++i) {
        post.imgs.push_back("http://127.0.0.1:9/p.png");
        post.minimgs.push_back("http://127.0.0.1:9/s.png");
      }
      for (int i = 0; i < n % 6; ++i) {
        CommentSecondModel comment;
        comment.id = std::to_string(i);
        comment.user = {"", "1", kNames[(n + i) % 7], "", "", ""};
        if (i % 2 == 1) comment.touser = {"", "2", kNames[(n + i + 1) % 7], "", "", ""};
        comment.content = textOf(n + i).substr(0, 60);
        post.commlist.push_back(comment);
      }
      for (int i = 0; i < n % 8; ++i) post.praiselist.push_back({std::to_string(i), kNames[i % 7]});
      post.praiseNum = std::to_string(n % 8);
      post.commentNum = std::to_string(n % 6 + n % 3);
      made.push_back(post);
    }
    return made;
  }();
  return all;
}

double heights() {
  double total = 0;
  for (const RelaNameMode& post : posts()) total += RelaNameView::rowHeight(post);
  return total;
}

void rowHeights(benchmark::State& state) {
  for (auto _ : state) {
    const double total = heights();
    benchmark::DoNotOptimize(total);
    if (!(total > 0)) state.SkipWithError("the rows have no height");
  }
}
BENCHMARK(rowHeights)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void screenful(benchmark::State& state) {
  for (auto _ : state) {
    double total = heights();
    for (int i = 0; i < kShown; ++i) {
      const RelaNameMode& post = posts()[static_cast<std::size_t>(i)];
      auto cell = RelaNameTableCell::create();
      cell->setUpCountomCell(post, post.nickname, post.nickname + "  主任医师", post.userid);
      cell->setFrame({0, 0, 375, RelaNameView::rowHeight(post)});
      cell->layoutIfNeeded();
      total += cell->frame().height();
      if (cell->subviews().empty()) state.SkipWithError("a post's cell shows nothing");
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(screenful)->Unit(benchmark::kMicrosecond)->Repetitions(9);

// The same texts, each measured once with the platform's text measuring.
void bareMeasure(benchmark::State& state) {
  const double width = ui::Screen::main().bounds().width();
  std::vector<std::pair<std::string, double>> texts;
  for (const RelaNameMode& post : posts()) {
    texts.emplace_back(post.content, width - 20);
    for (const CommentSecondModel& comment : post.commlist)
      texts.emplace_back(RelaDetailCell::textOf(comment, !comment.touser.userid.empty()), width - 20);
    if (!post.praiselist.empty()) texts.emplace_back(RelaPraiseCell::namesText(post.praiselist, post.praiseNum), width - 36);
  }
  const ui::Font font = ui::Font::systemFont(14);
  for (auto _ : state) {
    double total = 0;
    for (const auto& [text, limit] : texts)
      total += ui::TextMeasure::boundingRect(text, {limit, 8000}, ui::UsesLineFragmentOrigin | ui::UsesFontLeading, font)
                   .height();
    benchmark::DoNotOptimize(total);
    if (!(total > 0)) state.SkipWithError("the texts have no height");
  }
}
BENCHMARK(bareMeasure)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  base::setLogLevel(base::LogLevel::Off);
  (void)posts();
  auto times = bench::runSelected(&argc, argv);
  if (!times) return 1;
  const double all = (*times)["rowHeights"];
  const double shown = (*times)["screenful"];
  const double bare = (*times)["bareMeasure"];
  if (all > 0 && bare > 0)
    std::printf("100 real-name posts: row heights %.1f us, bare measuring %.1f us, ratio %.2fx (goal 2x); "
                "heights and six cells %.1f us (goal 16700 us)\n",
                all, bare, all / bare, shown);
  return 0;
}
