#pragma once
// A row of a single-choice list: the option's text and, on the chosen one, a check mark.
// The lists of the appointment-slot forms and the phone doctor's fees use it.

#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class SureReservationTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SureReservationTableViewCell";
  static constexpr double kHeight = 44;

  SureReservationTableViewCell() : SureReservationTableViewCell(kReuseIdentifier) {}

  std::shared_ptr<ui::Label> contentLabel() const { return contentLabel_; }
  std::shared_ptr<ui::ImageView> selectedImageView() const { return selectedImageView_; }

  void layoutSubviews() override;

 protected:
  explicit SureReservationTableViewCell(const char* reuseIdentifier);

 private:
  std::shared_ptr<ui::Label> contentLabel_;
  std::shared_ptr<ui::ImageView> selectedImageView_;
};
