#pragma once
// A half-day cell of the appointment-slot application's grid: a check mark on a chosen
// half-day. It carries its day and period as accessibility label ("星期一上午").

#include <memory>

#include "Clinic/TimeGridCell.h"

class ReservationPlusTimeCollectionViewCell : public TimeGridCell {
 public:
  static constexpr const char* kReuseIdentifier = "ReservationPlusTimeCollectionViewCell";

  explicit ReservationPlusTimeCollectionViewCell(ui::Rect frame = {});

  std::shared_ptr<ui::ImageView> stateImageView() const { return stateImageView_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::ImageView> stateImageView_;
};
