#pragma once
// A course entry row: its time as sent, its text and "[图片]" when it has pictures. An entry
// with both text and pictures is 78 points high; any other collapses the text line and is 57.

#include <memory>

#include "Patients/MedicalRecordDetailListInfo.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
class LayoutConstraint;
class TableView;
}  // namespace ui

class CourseRecordTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CourseRecordTableViewCell";
  static constexpr double kShortHeight = 57;
  static constexpr double kTallHeight = 78;
  // The text line's height as designed.
  static constexpr double kContentHeight = 21;

  // A cell the table has for reuse, or a new one.
  static std::shared_ptr<CourseRecordTableViewCell> cellWithTableView(ui::TableView& tableView);
  CourseRecordTableViewCell();

  // The row height of an entry, known without making its cell.
  static double heightFor(const MedicalRecordDetailListInfo& entry);

  void loadData(const MedicalRecordDetailListInfo& entry);
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> timeLabel_;
  std::shared_ptr<ui::Label> contentLabel_;
  std::shared_ptr<ui::Label> imageLabel_;
  std::shared_ptr<ui::LayoutConstraint> contentLabelHighLayout_;
};
