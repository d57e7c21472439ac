/*
 * Does the index arithmetic of the weekly grid: dividing an index by the columns gives the row,
 * the remainder gives the column, and column 0 and row 0 are headings.
 */
#include "Clinic/WeekGrid.h"

#include <cmath>

#include "Clinic/ClinicTexts.h"

namespace WeekGrid {

Texts emptyTexts() { return std::make_shared<std::vector<std::string>>(kCount); }

bool isHalfDay(int index) { return index > kColumns && index < kCount && index % kColumns != 0; }

std::string heading(int index) {
  // Returning early here also keeps the table lookups below within range.
  if (index <= 0 || index >= kCount || isHalfDay(index)) return {};
  if (index < kColumns) return ClinicTexts::Times::kPeriods[index - 1];
  return ClinicTexts::Status::kWeekdays[index / kColumns - 1];
}

std::string halfDayName(int index) {
  if (!isHalfDay(index)) return {};
  // Index 6 is row 1, column 2, which gives weekday entry 0 and period entry 1: "星期一下午".
  return std::string(ClinicTexts::Status::kWeekdays[index / kColumns - 1]) +
         ClinicTexts::Times::kPeriods[index % kColumns - 1];
}

ui::Size itemSize(int index, ui::Size screen) {
  const double quarter = screen.width / kColumns;
  // On a 375 by 667 screen the top headings are 93.75 wide and the rest 93; all are 75 high, from
  // 603 / 8 = 75.375.
  return {index < kColumns ? quarter : std::floor(quarter), std::floor((screen.height - kBarsHeight) / kRows)};
}

int chosenDays(const std::vector<std::string>& texts) {
  int days = 0;
  for (int day = 1; day < kRows; ++day) {
    bool chosen = false;
    for (int half = 1; half < kColumns; ++half) {
      const auto index = static_cast<std::size_t>(day * kColumns + half);
      // The size check lets a list shorter than the grid count as empty from its end on. Texts at
      // 5 and 6 make one day; another at 9 makes two.
      if (index < texts.size() && !texts[index].empty()) chosen = true;
    }
    if (chosen) ++days;
  }
  return days;
}

}  // namespace WeekGrid
