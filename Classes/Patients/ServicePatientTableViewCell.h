#pragma once
// A row of the patients served: the avatar, the name, and either the invitation button
// "邀请" or the mark "已邀请". The invitation is one text message: a touch while the
// patient's invitation is still on its way sends nothing, and a patient without a mobile
// number is never sent one.

#include <memory>
#include <string>

#include "Patients/PatientModel.h"
#include "Tool/ImageViewLoader.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace ui

class ServicePatientTableViewCell : public ui::TableViewCell {
 public:
  static constexpr double kHeight = 44;

  // A cell the table has for reuse, or a new one.
  static std::shared_ptr<ServicePatientTableViewCell> cellWithTableView(ui::TableView& tableView);
  ServicePatientTableViewCell();

  const PatientModel& patientModel() const { return patientModel_; }
  void setPatientModel(PatientModel model) { patientModel_ = std::move(model); }
  void loadData(const PatientModel& model);
  void layoutSubviews() override;

 private:
  void onclickAddButton();

  PatientModel patientModel_;
  // The mobile number whose invitation is on its way, "" when none is.
  std::string sending_;
  std::shared_ptr<ui::ImageView> avatarImageView_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Button> addButton_;
  std::shared_ptr<ui::Label> hasSendLabel_;
  ImageViewLoader avatarLoader_;
};
