#pragma once
// A row of the record list: the name sent with the record, the first 20 UTF-16 units of its
// text (never half a character) and the time of its last change, "yyyy-MM-dd HH:mm" in the
// device's time zone. 60 points high.

#include <memory>
#include <string>

#include "Patients/MedicalRecordListModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class MedicalRecordTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "MedicalRecordTableViewCell";
  static constexpr double kHeight = 60;

  // A cell the table has for reuse, or a new one.
  static std::shared_ptr<MedicalRecordTableViewCell> cellWithTableView(ui::TableView& tableView);
  MedicalRecordTableViewCell();

  // What a row shows of a record's text and of its time.
  static std::string contentText(const std::string& content);
  static std::string timeText(const std::string& updatetime);

  void loadData(const MedicalRecordListModel& model);
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> contentLabel_;
  std::shared_ptr<ui::Label> timeLabel_;
};
