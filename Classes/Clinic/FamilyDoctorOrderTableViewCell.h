#pragma once
// One family-doctor order in its list: the icon of its kind, the name, the order time and
// the amount paid. Rows are 70 points high.

#include <memory>

#include "Clinic/FamilyDoctorOrderModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class FamilyDoctorOrderTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "FamilyDoctorOrderTableViewCell";
  static constexpr double kHeight = 70;

  FamilyDoctorOrderTableViewCell();

  void loadData(const FamilyDoctorOrderModel& model);
  // The icon of an order of `orderType`: week, month, free, discounted, or single for any other.
  static const char* iconName(int orderType);

  std::shared_ptr<ui::ImageView> avatarImageView() const { return avatarImageView_; }
  std::shared_ptr<ui::Label> nameLabel() const { return nameLabel_; }
  std::shared_ptr<ui::Label> typeLabel() const { return typeLabel_; }
  std::shared_ptr<ui::Label> payLabel() const { return payLabel_; }
  std::shared_ptr<ui::Button> phonoButton() const { return phonoButton_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::ImageView> avatarImageView_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> typeLabel_;
  std::shared_ptr<ui::Label> payLabel_;
  std::shared_ptr<ui::Button> phonoButton_;
};
