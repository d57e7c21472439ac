/*
 * Files bill entries under their months, using a map from month to section position. append()
 * extends the map, the titles and the index lists together; a stored position holds only while no
 * section is removed or reordered.
 */
#include "Mine/WalletSections.h"

#include <algorithm>
#include <unordered_map>

#include "base/Text.h"

namespace {
constexpr std::size_t kMonthLength = 7;
}  // namespace

// "2026-12-01 10:00" gives "2026-12".
std::string WalletSections::monthOf(const std::string& htime) {
  // A time as the server writes it ("2026-12-01 10:00") is ASCII: seven bytes are seven characters.
  const std::size_t head = std::min(htime.size(), kMonthLength);
  const bool ascii = std::all_of(htime.begin(), htime.begin() + static_cast<std::ptrdiff_t>(head),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return htime.substr(0, kMonthLength);
  // Bytes and characters differ here, so the cut counts UTF-16 units instead.
  return base::text::utf16Substr(htime, 0, kMonthLength);
}

WalletSections WalletSections::sortIncomeArray(const std::vector<IncomeModel>& bill) {
  WalletSections sections;
  sections.append(bill, 0);
  return sections;
}

void WalletSections::append(const std::vector<IncomeModel>& bill, std::size_t from) {
  for (std::size_t i = from; i < bill.size(); ++i) {
    std::string month = monthOf(bill[i].incomeDate);
    // The position offered is the one a new title is about to take: with two sections present, a
    // new month gets 2. A known month keeps its stored position.
    auto [found, added] = sectionOfMonth_.try_emplace(month, sortedTitles.size());
    if (added) {
      sortedTitles.push_back(std::move(month));
      sortedIncomeArray.emplace_back();
    }
    sortedIncomeArray[found->second].push_back(i);
  }
}

std::vector<std::size_t> WalletSections::counts() const {
  std::vector<std::size_t> out;
  out.reserve(sortedIncomeArray.size());
  for (const auto& section : sortedIncomeArray) out.push_back(section.size());
  return out;
}
