#pragma once
// The wallet's bill grouped by month: one section per month (the first seven characters of
// an entry's `htime`, or the whole of a shorter one) in order of first appearance, holding
// every entry of that month in the server's order. A month that comes back after another
// joins its own section, so titles and sections always agree.

#include <string>
#include <unordered_map>
#include <vector>

#include "Mine/IncomeModel.h"

struct WalletSections {
  std::vector<std::string> sortedTitles;
  // Per section, the indices of its entries in the bill.
  std::vector<std::vector<std::size_t>> sortedIncomeArray;

  static std::string monthOf(const std::string& htime);
  static WalletSections sortIncomeArray(const std::vector<IncomeModel>& bill);
  // Files the entries of `bill` from `from` on, those before it being filed already: a page
  // appended to the bill costs its own entries.
  void append(const std::vector<IncomeModel>& bill, std::size_t from);
  // How many entries each section holds.
  std::vector<std::size_t> counts() const;

 private:
  std::unordered_map<std::string, std::size_t> sectionOfMonth_;
};
