#include "Mine/WalletSections.h"

#include <algorithm>
#include <unordered_map>

#include "base/Text.h"

namespace {
constexpr std::size_t kMonthLength = 7;
}  // namespace

std::string WalletSections::monthOf(const std::string& htime) {
  // A time as the server writes it ("2026-12-01 10:00") is ASCII: seven bytes are seven characters.
  const std::size_t head = std::min(htime.size(), kMonthLength);
  const bool ascii = std::all_of(htime.begin(), htime.begin() + static_cast<std::ptrdiff_t>(head),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return htime.substr(0, kMonthLength);
  return base::text::utf16Substr(htime, 0, kMonthLength);
}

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
