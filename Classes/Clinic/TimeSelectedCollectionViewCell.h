#pragma once
// A half-day cell of the weekly grids: the chosen range of that half-day, or nothing. It
// carries its day and period as accessibility label ("星期一上午").

#include "Clinic/TimeGridCell.h"

class TimeSelectedCollectionViewCell : public TimeGridCell {
 public:
  static constexpr const char* kReuseIdentifier = "TimeSelectedCollectionViewCell";

  explicit TimeSelectedCollectionViewCell(ui::Rect frame = {}) : TimeGridCell(frame) {}
};
