// What the colleague chooser's list costs: 2,000 colleagues with Chinese names grouped
// under the letters of their pinyin as the screen groups them. Goals: within 1.5 times the
// bare pinyin conversion of the same names (the baseline in the same run), and within one
// 16 ms frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Contacts/FriendModel.h"
#include "Messaging/ChooseFriendViewController.h"
#include "Tool/ChineseToPinyin.h"
#include "base/Log.h"

namespace {

constexpr int kColleagues = 2000;

// Common surnames and given-name characters: two- and three-character names.
const std::vector<std::string>& colleagues() {
  // Built on the first call and kept for the run, so both benchmarks work on the very same names.
  static const std::vector<std::string> names = [] {
    const std::vector<std::string> surnames = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
                                               "徐", "孙", "马", "朱", "胡", "郭", "何", "高", "林", "罗",
                                               "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹"};
    const std::vector<std::string> given = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋",
                                            "勇", "艳", "杰", "娟", "涛", "明", "超", "秀", "霞", "平",
                                            "刚", "桂", "英", "华", "玉", "兰", "文", "建", "国", "红"};
    std::vector<std::string> out;
    for (int i = 0; i < kColleagues; ++i) {
      // The surname changes with each i and the first given character every seventh: i = 0 gives
      // 王伟, i = 7 starts with 赵芳.
      std::string name = surnames[i % surnames.size()] + given[(i / 7) % given.size()];
      // Two names in three get a third character: i = 1 becomes 李伟娟 (13 % 30 picks 娟), while i = 3
      // keeps two.
      if (i % 3) name += given[(i * 13) % given.size()];
      out.push_back(name);
    }
    return out;
  }();
  return names;
}

std::vector<FriendModel> models() {
  std::vector<FriendModel> out;
  int id = 20000;
  for (const auto& name : colleagues()) {
    // Raised before use, so the ids run from 20001 to 22000, one per name.
    ++id;
    out.push_back({std::to_string(id), "did_" + std::to_string(id), name, "", ""});
  }
  return out;
}

void barePinyin(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& name : colleagues()) {
      auto pinyin = ChineseToPinyin::pinyinFromChineseString(name);
      benchmark::DoNotOptimize(pinyin);
      // A name left unconverted would make the baseline look cheaper than it is and spoil the
      // ratio, so it ends the run as an error.
      if (!pinyin || pinyin->empty()) state.SkipWithError("a name has no pinyin");
    }
}
BENCHMARK(barePinyin)->Unit(benchmark::kMillisecond)->Repetitions(9);

void chooserGrouping(benchmark::State& state) {
  // Built ahead of the loop, so making the models is not part of the measured time.
  const auto friends = models();
  std::size_t groups = 0;
  for (auto _ : state) {
    const auto sorted = ChooseFriendViewController::sortDataArray(friends);
    // Reset on each pass; otherwise the counter reported below would add up over the iterations.
    groups = 0;
    std::size_t filed = 0;
    for (const auto& group : sorted) {
      groups += group.empty() ? 0 : 1;
      filed += group.size();
    }
    benchmark::DoNotOptimize(sorted);
    // The sum of the group sizes must equal the input, which catches dropped or doubled
    // colleagues; fewer than two non-empty groups means the names were not spread over letters.
    if (filed != friends.size() || groups < 2) state.SkipWithError("colleagues were not filed");
  }
  state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(chooserGrouping)->Unit(benchmark::kMillisecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  base::setLogLevel(base::LogLevel::Off);
  auto times = bench::runSelected(&argc, argv);
  if (!times) return 1;
  const double grouping = (*times)["chooserGrouping"];
  const double pinyin = (*times)["barePinyin"];
  // The ratio divides by the baseline, so the line is printed only when both figures are above
  // zero; otherwise the program still returns 0.
  if (grouping > 0 && pinyin > 0)
    std::printf("%d colleagues: grouping %.3f ms (goal 16 ms), bare pinyin %.3f ms, ratio %.2fx (goal 1.5x)\n",
                kColleagues, grouping, pinyin, grouping / pinyin);
  return 0;
}
