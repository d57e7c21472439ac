#pragma once
// A heading cell of the weekly half-day grids: the corner, a period or a weekday, on a
// background picture. Tapping it does nothing.

#include <memory>

#include "Clinic/TimeGridCell.h"

class TimeCollectionViewCell : public TimeGridCell {
 public:
  static constexpr const char* kReuseIdentifier = "TimeCollectionViewCell";

  explicit TimeCollectionViewCell(ui::Rect frame = {});

  std::shared_ptr<ui::ImageView> backImageView() const { return backImageView_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::ImageView> backImageView_;
};
