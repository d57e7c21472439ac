#pragma once
// The weekly half-day grid of the clinic's time forms: 32 positions in 8 rows of 4. Row 0
// holds the headings (an empty corner, "上午", "下午", "晚上"), rows 1 to 7 the days Monday
// to Sunday; weekday w (1 Monday) and half-day h (1 morning, 2 afternoon, 3 evening) sit at
// 4 × w + h.

#include <memory>
#include <string>
#include <vector>

#include "ui/Geometry.h"

namespace WeekGrid {

inline constexpr int kColumns = 4;
inline constexpr int kRows = 8;
inline constexpr int kCount = kColumns * kRows;
// The grid stands under the bars, which take this much of the screen's height.
inline constexpr double kBarsHeight = 64;

// The grid's texts, edited in place by the pages that change them.
using Texts = std::shared_ptr<std::vector<std::string>>;
// 32 empty texts.
Texts emptyTexts();

// Whether the position is a half-day (rows 1 to 7, columns 1 to 3), not a heading.
bool isHalfDay(int index);
// The heading a heading position shows ("" for the corner and for half-days).
std::string heading(int index);
// A half-day's day and period, "星期一上午"; "" for a heading.
std::string halfDayName(int index);
// The size of the item at `index` on a screen of `screen`: a quarter of the width (cut to
// whole points below the headings) by the whole points of an eighth of the height below the bars.
ui::Size itemSize(int index, ui::Size screen);
// The days that have at least one half-day with a text.
int chosenDays(const std::vector<std::string>& texts);

}  // namespace WeekGrid
