// What the name-card tab's filing costs: 10,000 friends (Chinese names, Latin names and
// empty names) filed under the letters of the collation as the tab files them, against a
// bare baseline in the same run that buckets the same names by a first letter worked out
// beforehand. Goal: at most 20 ms; the ratio to the baseline is reported.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Contacts/FriendModel.h"
#include "Contacts/NameCardViewController.h"
#include "Tool/ChineseToPinyin.h"
#include "base/Log.h"

namespace {

constexpr int kFriends = 10000;
constexpr std::size_t kSections = 27;  // "A" to "Z", then "#"

std::vector<FriendModel> friends() {
  static const std::vector<FriendModel> out = [] {
    const std::vector<std::string> surnames = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
                                               "徐", "孙", "马", "朱", "胡", "郭", "何", "高", "林", "罗"};
    const std::vector<std::string> given = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋"};
    const std::vector<std::string> latin = {"Anna Lee", "bob", "Chris", "david", "Emma", "Zoe"};
    std::vector<FriendModel> list;
    for (int i = 0; i < kFriends; ++i) {
      std::string name;
      if (i % 10 == 9) {
        name = "";
      } else if (i % 10 >= 7) {
        name = latin[static_cast<std::size_t>(i) % latin.size()];
      } else {
        name = surnames[static_cast<std::size_t>(i) % surnames.size()] + given[static_cast<std::size_t>(i / 3) % given.size()];
      }
      const std::string id = std::to_string(30000 + i);
      list.push_back({id, "did_" + id, name, "", ""});
    }
    return list;
  }();
  return out;
}

// The section of each friend worked out beforehand: the baseline only buckets.
std::vector<std::size_t> precomputedSections() {
  std::vector<std::size_t> sections;
  for (const auto& one : friends()) {
    const std::string pinyin = ChineseToPinyin::pinyinFromChineseString(one.realname).value_or("");
    const char first = pinyin.empty() ? '#' : pinyin.front();
    sections.push_back(first >= 'A' && first <= 'Z' ? static_cast<std::size_t>(first - 'A') : kSections - 1);
  }
  return sections;
}

void bareBucketing(benchmark::State& state) {
  const auto list = friends();
  const auto sections = precomputedSections();
  for (auto _ : state) {
    std::vector<std::vector<FriendModel>> groups(kSections);
    for (std::size_t i = 0; i < list.size(); ++i) groups[sections[i]].push_back(list[i]);
    benchmark::DoNotOptimize(groups);
    if (groups.back().empty()) state.SkipWithError("the empty names were not bucketed");
  }
}
BENCHMARK(bareBucketing)->Unit(benchmark::kMillisecond)->Repetitions(9);

void sortDataArray(benchmark::State& state) {
  const auto list = friends();
  for (auto _ : state) {
    auto groups = NameCardViewController::sortDataArray(list);
    benchmark::DoNotOptimize(groups);
    std::size_t filed = 0;
    for (const auto& group : groups) filed += group.size();
    if (filed != list.size()) state.SkipWithError("friends were not filed");
  }
}
BENCHMARK(sortDataArray)->Unit(benchmark::kMillisecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  base::setLogLevel(base::LogLevel::Off);
  auto times = bench::runSelected(&argc, argv);
  if (!times) return 1;
  const double sorting = (*times)["sortDataArray"];
  const double bare = (*times)["bareBucketing"];
  if (sorting > 0 && bare > 0)
    std::printf("%d friends: sortDataArray %.3f ms (goal 20 ms), bare bucketing %.3f ms, ratio %.2fx\n", kFriends,
                sorting, bare, sorting / bare);
  return 0;
}
