// What the wallet's month sections cost: 3,000 bill rows arriving in 200 pages of 15 (over 25
// months, newest first), the sections rebuilt from every row held after each page as the
// screen does, against one bare pass grouping the same rows by month into a std::map in the
// same run. Goals: the rebuild at 3,000 rows within one 16 ms frame and within 2x the bare
// grouping.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Mine/IncomeModel.h"
#include "Mine/WalletSections.h"

namespace {

constexpr int kPages = 200;
constexpr int kPageSize = 15;
constexpr int kRows = kPages * kPageSize;
constexpr int kRowsPerMonth = 120;
constexpr std::size_t kMonths = kRows / kRowsPerMonth;

const std::vector<IncomeModel>& rows() {
  static const std::vector<IncomeModel> out = [] {
    std::vector<IncomeModel> list;
    for (int i = 0; i < kRows; ++i) {
      const int month = i / kRowsPerMonth;
      char time[32];
      std::snprintf(time, sizeof time, "%04d-%02d-%02d 10:%02d", 2026 - month / 12, 12 - month % 12,
                    28 - (i % kRowsPerMonth) / 5, i % 60);
      list.push_back({time, "+10.00", "免费咨询奖励"});
    }
    return list;
  }();
  return out;
}

// Whether `sections` files each of `count` rows under its month.
bool filedWhole(const WalletSections& sections, std::size_t count, std::size_t months) {
  std::size_t filed = 0;
  for (const auto& section : sections.sortedIncomeArray) filed += section.size();
  return filed == count && sections.sortedTitles.size() == months;
}

// The screen's work at the last page: all 3,000 rows grouped.
void RebuildAtFullList(benchmark::State& state) {
  const auto& all = rows();
  for (auto _ : state) {
    auto sections = WalletSections::sortIncomeArray(all);
    benchmark::DoNotOptimize(sections);
    if (!filedWhole(sections, all.size(), kMonths)) state.SkipWithError("the rows were not filed by month");
  }
}
BENCHMARK(RebuildAtFullList)->Unit(benchmark::kMillisecond);

// Every page as it arrives: 200 rebuilds over a growing list.
void RebuildAfterEveryPage(benchmark::State& state) {
  const auto& all = rows();
  for (auto _ : state) {
    std::vector<IncomeModel> held;
    for (int page = 0; page < kPages; ++page) {
      held.insert(held.end(), all.begin() + page * kPageSize, all.begin() + (page + 1) * kPageSize);
      auto sections = WalletSections::sortIncomeArray(held);
      benchmark::DoNotOptimize(sections);
      if (sections.sortedIncomeArray.empty()) state.SkipWithError("the rows were not filed by month");
    }
  }
}
BENCHMARK(RebuildAfterEveryPage)->Unit(benchmark::kMillisecond);

// The bare grouping: one pass into a map by the first seven bytes.
void BareMapGrouping(benchmark::State& state) {
  const auto& all = rows();
  for (auto _ : state) {
    std::map<std::string, std::vector<std::size_t>> months;
    for (std::size_t i = 0; i < all.size(); ++i) months[all[i].incomeDate.substr(0, 7)].push_back(i);
    benchmark::DoNotOptimize(months);
    if (months.size() != kMonths) state.SkipWithError("the rows were not grouped by month");
  }
}
BENCHMARK(BareMapGrouping)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runSelected(&argc, argv) ? 0 : 1; }
