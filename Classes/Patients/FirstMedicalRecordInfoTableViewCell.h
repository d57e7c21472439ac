#pragma once
// The diagnosis or basic-condition cell of the record details, 64 points high. Its text is
// also the control of the diagnosis edit, which opens only in the diagnosis section (0) and
// only for the record's writer; elsewhere the text takes no touch.

#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class Button;
class TableView;
}  // namespace ui

class FirstMedicalRecordInfoTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "FirstMedicalRecordInfoTableViewCell";
  static constexpr double kHeight = 64;

  // A cell the table has for reuse, or a new one.
  static std::shared_ptr<FirstMedicalRecordInfoTableViewCell> cellWithTableView(ui::TableView& tableView);
  FirstMedicalRecordInfoTableViewCell();

  void setText(const std::string& text);
  void setMedicalId(std::string medicalId) { medicalId_ = std::move(medicalId); }
  void setMedicalRecordUserid(std::string userid);
  // The section number as decimal text.
  void setIndexPath(std::string indexPath);

  void layoutSubviews() override;

 private:
  void gotoUpdateDiagnose();
  // Whether the text opens the diagnosis edit: the diagnosis section of the signed-in
  // doctor's own record.
  bool editsDiagnosis() const;
  void showWhetherEditable();

  std::shared_ptr<ui::Button> textView_;
  std::string medicalId_;
  std::string medicalRecordUserid_;
  std::string indexPath_;
};
