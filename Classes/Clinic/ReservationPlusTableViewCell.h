#pragma once
// One appointment-slot order in its list: the patient, the order number, the clinic
// half-day and the picture of the order's state. Rows are 90 points high.

#include <memory>

#include "Clinic/ReservationPlusListModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class ReservationPlusTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ReservationPlusTableViewCell";
  static constexpr double kHeight = 90;

  ReservationPlusTableViewCell();

  void loadData(const ReservationPlusListModel& model);

  std::shared_ptr<ui::Label> personLabel() const { return personLabel_; }
  std::shared_ptr<ui::Label> orderLabel() const { return orderLabel_; }
  std::shared_ptr<ui::Label> timeLabel() const { return timeLabel_; }
  std::shared_ptr<ui::ImageView> stateImageView() const { return stateImageView_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> personLabel_;
  std::shared_ptr<ui::Label> orderLabel_;
  std::shared_ptr<ui::Label> timeLabel_;
  std::shared_ptr<ui::ImageView> stateImageView_;
};
