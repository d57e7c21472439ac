#pragma once
// A patient row of the patient lists: the avatar and the name, 44 points high.

#include <memory>

#include "Patients/PatientModel.h"
#include "Tool/ImageViewLoader.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui

class ManagePatientsTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ManagePatientsTableViewCell";
  static constexpr double kHeight = 44;

  // A cell the table has for reuse, or a new one.
  static std::shared_ptr<ManagePatientsTableViewCell> cellWithTableView(ui::TableView& tableView);
  ManagePatientsTableViewCell();

  void loadData(const PatientModel& model);
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::ImageView> avatarImageView_;
  std::shared_ptr<ui::Label> nameLabel_;
  ImageViewLoader avatarLoader_;
};
