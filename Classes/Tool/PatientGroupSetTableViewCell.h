#pragma once
// A row of the patient groups: the group's name, and the mark of the group chosen. The
// quick replies show their texts in it too.

#include <memory>

#include "Tool/ChooseCell.h"
#include "ui/TableView.h"

class PatientGroupSetTableViewCell : public ChooseCell {
 public:
  static constexpr const char* kReuseIdentifier = "PatientGroupSetTableViewCell";
  static constexpr double kHeight = 44;

  // A cell the table has for reuse, or a new one.
  static std::shared_ptr<PatientGroupSetTableViewCell> cellWithTableView(ui::TableView& tableView) {
    if (auto cell =
            std::dynamic_pointer_cast<PatientGroupSetTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
      return cell;
    return std::make_shared<PatientGroupSetTableViewCell>();
  }
  PatientGroupSetTableViewCell() : ChooseCell(Style::Default, kReuseIdentifier) {}

  std::shared_ptr<ui::Label> groupLabel() const { return lbName(); }
  // Hidden until the group list marks its chosen group.
  std::shared_ptr<ui::ImageView> selectedImageView() const { return selectImg(); }
};
