// What a praise costs a real-name post's page: the praise turned over, then the reload the
// table asks for, as the page answers it: the head's height (with the shared fold state), the
// page's kept head showing the post, the praise names row's height and every comment row's
// height, for a post with 200 and with 1,000 comments loaded (texts of 8 to 120 characters,
// every third an answer). The bare baseline in the same run measures each comment's text once with the
// platform's text measuring. Goals: the reload at most 1.5 times its baseline, and the
// 200-comment reload within one frame (16.7 ms); the figures and the ratios are printed.
// A praise itself now redraws only the head's icon and count and the names row: its cost
// is printed beside the whole reload it used to bring.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Circle/RelaDetailCell.h"
#include "Circle/RelaNameDetailHeaderView.h"
#include "Circle/RelaNameDetailViewController.h"
#include "base/Log.h"
#include "ui/Font.h"
#include "ui/Screen.h"
#include "ui/TextMeasure.h"

namespace {

const char* kNames[] = {"李明", "王芳", "张伟", "刘洋", "黄敏", "陈静", "孙磊"};

std::string textOf(int n) {
  const int length = 8 + (n * 37) % 113;
  std::string text;
  for (int i = 0; i < length; ++i) text += (i % 17 == 16) ? "，" : (i % 5 == 0 ? "a" : "诊");
  return text;
}

RelaNameDetailMode postWith(int comments) {
  RelaNameDetailMode post;
  post.id = "120";
  post.userid = "10001";
  post.nickname = "李明";
  post.content = textOf(300) + textOf(301);
  post.createtime = "2026-03-14 09:30";
  post.praiseNum = "7";
  post.commentNum = std::to_string(comments);
  post.is_praise = "0";
  post.is_doctor = "1";
  post.relation = "0";
  post.user.job = "主任医师";
  post.user.subject = "心内科";
  for (int i = 0; i < 3; ++i) {
    post.imgs.push_back("http://127.0.0.1:9/p" + std::to_string(i) + ".png");
    post.minimgs.push_back("http://127.0.0.1:9/s" + std::to_string(i) + ".png");
  }
  for (int i = 0; i < 7; ++i) post.praiselist.push_back({std::to_string(10002 + i), kNames[i]});
  for (int n = 0; n < comments; ++n) {
    CommentSecondModel comment;
    comment.id = std::to_string(5000 + n);
    comment.user = {"", std::to_string(10001 + n % 7), kNames[n % 7], "", "", ""};
    if (n % 3 == 2) comment.touser = {"", std::to_string(10001 + (n + 1) % 7), kNames[(n + 1) % 7], "", "", ""};
    comment.content = textOf(n);
    post.commlist.push_back(comment);
  }
  return post;
}

const RelaNameDetailMode& post200() {
  static const RelaNameDetailMode post = postWith(200);
  return post;
}
const RelaNameDetailMode& post1000() {
  static const RelaNameDetailMode post = postWith(1000);
  return post;
}

// The praise, then what the table asks of the page on its reload.
double praiseAndReload(RelaNameDetailMode& post, std::shared_ptr<RelaNameDetailHeaderView>& header) {
  RelaNameDetailViewController::turnPraise(post);
  double total = RelaNameDetailHeaderView::heightFor(post);
  header = RelaNameDetailHeaderView::showing(header, post, true);
  total += header->frame().width();
  const int sections = static_cast<int>(post.commlist.size()) + 1;
  for (int section = 0; section < sections; ++section) total += RelaNameDetailViewController::rowHeight(post, section);
  return total;
}

void reload(benchmark::State& state, const RelaNameDetailMode& loaded) {
  RelaNameDetailMode post = loaded;
  std::shared_ptr<RelaNameDetailHeaderView> header;
  for (auto _ : state) {
    const double total = praiseAndReload(post, header);
    benchmark::DoNotOptimize(total);
    if (!(total > 0) || !header) state.SkipWithError("the page was not reloaded");
  }
}

// What a praise costs the page now: the head's icon and count shown where the head stands,
// and the names row's height; the head and the comments are left as they are.
void praise(benchmark::State& state, const RelaNameDetailMode& loaded) {
  RelaNameDetailMode post = loaded;
  const auto header = RelaNameDetailHeaderView::create(post, true);
  for (auto _ : state) {
    RelaNameDetailViewController::turnPraise(post);
    header->showPraise(post);
    const double height = RelaNameDetailViewController::rowHeight(post, 0);
    benchmark::DoNotOptimize(height);
    if (!(height > 0)) state.SkipWithError("the names row has no height");
  }
}

void praise200(benchmark::State& state) { praise(state, post200()); }
BENCHMARK(praise200)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void reload200(benchmark::State& state) { reload(state, post200()); }
BENCHMARK(reload200)->Unit(benchmark::kMicrosecond)->Repetitions(9);
void reload1000(benchmark::State& state) { reload(state, post1000()); }
BENCHMARK(reload1000)->Unit(benchmark::kMicrosecond)->Repetitions(9);

// Each comment's text, as its row shows it, measured once with the platform's text measuring.
void bare(benchmark::State& state, const RelaNameDetailMode& post) {
  const double width = ui::Screen::main().bounds().width() - 20;
  std::vector<std::string> texts;
  for (const CommentSecondModel& comment : post.commlist)
    texts.push_back(RelaDetailCell::textOf(comment, !comment.touser.userid.empty()));
  const ui::Font font = ui::Font::systemFont(14);
  for (auto _ : state) {
    double total = 0;
    for (const std::string& text : texts)
      total += ui::TextMeasure::boundingRect(
                   text, {width, 8000}, ui::UsesLineFragmentOrigin | ui::UsesFontLeading | ui::TruncatesLastVisibleLine,
                   font)
                   .height();
    benchmark::DoNotOptimize(total);
    if (!(total > 0)) state.SkipWithError("the texts have no height");
  }
}

void bareMeasure200(benchmark::State& state) { bare(state, post200()); }
BENCHMARK(bareMeasure200)->Unit(benchmark::kMicrosecond)->Repetitions(9);
void bareMeasure1000(benchmark::State& state) { bare(state, post1000()); }
BENCHMARK(bareMeasure1000)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  base::setLogLevel(base::LogLevel::Off);
  // A home of its own: the head reads the signed-in doctor's record.
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "rela-name-detail-bench";
  std::filesystem::create_directories(home);
  setenv("DOCTOR_APP_HOME", home.c_str(), 1);
  (void)post200();
  (void)post1000();
  auto times = bench::runSelected(&argc, argv);
  std::filesystem::remove_all(home);
  if (!times) return 1;
  for (const char* count : {"200", "1000"}) {
    const double all = (*times)[std::string("reload") + count];
    const double baseline = (*times)[std::string("bareMeasure") + count];
    if (all > 0 && baseline > 0)
      std::printf("%s comments: praise and reload %.1f us, bare measuring %.1f us, ratio %.2fx (goal 1.5x)\n", count,
                  all, baseline, all / baseline);
  }
  const double frame = (*times)["reload200"];
  if (frame > 0) std::printf("200-comment reload %.1f us (goal 16700 us)\n", frame);
  const double praised = (*times)["praise200"];
  if (praised > 0 && frame > 0)
    std::printf("200 comments: a praise %.1f us, against the whole reload a praise used to cost %.1f us (%.3fx)\n",
                praised, frame, praised / frame);
  return 0;
}
