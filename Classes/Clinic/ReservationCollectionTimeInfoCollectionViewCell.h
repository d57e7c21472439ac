#pragma once
// A half-day cell of the stored clinic-time grid: the clinic type of that half-day ("普通",
// "专家", ...). A value that names no type leaves the label as it stands.

#include <memory>
#include <string>

#include "Clinic/TimeGridCell.h"

class ReservationCollectionTimeInfoCollectionViewCell : public TimeGridCell {
 public:
  static constexpr const char* kReuseIdentifier = "ReservationCollectionTimeInfoCollectionViewCell";

  explicit ReservationCollectionTimeInfoCollectionViewCell(ui::Rect frame = {}) : TimeGridCell(frame) {}

  std::shared_ptr<ui::Label> reservationLabel() const { return timeLabel(); }
  // The type's text for 0 to 5 (the value read as a whole number); nothing for any other.
  void loadReservationData(const std::string& type);
};
