#include "Mine/WalletSections.h"

#include <unordered_map>

#include "base/Text.h"

namespace {
constexpr std::size_t kMonthLength = 7;
}  // namespace

std::string WalletSections::monthOf(const std::string& htime) { return base::text::utf16Substr(htime, 0, kMonthLength); }

WalletSections WalletSections::sortIncomeArray(const std::vector<IncomeModel>& bill) {
  WalletSections sections;
  std::unordered_map<std::string, std::size_t> sectionOfMonth;
  for (std::size_t i = 0; i < bill.size(); ++i) {
    std::string month = monthOf(bill[i].incomeDate);
    auto [found, added] = sectionOfMonth.try_emplace(month, sections.sortedTitles.size());
    if (added) {
      sections.sortedTitles.push_back(std::move(month));
      sections.sortedIncomeArray.emplace_back();
    }
    sections.sortedIncomeArray[found->second].push_back(i);
  }
  return sections;
}
