#pragma once
// The last row of the group management, 60 points high: the button that opens a new group.

#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class TableView;
}

class AddGroupTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "AddGroupTableViewCell";
  static constexpr double kHeight = 60;

  // A cell the table has for reuse, or a new one.
  static std::shared_ptr<AddGroupTableViewCell> cellWithTableView(ui::TableView& tableView);
  AddGroupTableViewCell();

  void layoutSubviews() override;

 private:
  void onclickAddGroupButton();

  std::shared_ptr<ui::Button> addButton_;
};
