#pragma once
// A row of the menus of the doctor's collections and downloads: the entry's title at the
// left, and a count label the menus leave empty.

#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class LoadMenuCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "LoadMenuCell";

  // A pooled row of the table, or a new one.
  static std::shared_ptr<LoadMenuCell> loadingCellWithTableView(ui::TableView& tableView);
  LoadMenuCell();

  // Shows the entry's title.
  void setDataWithDict(const std::string& title);

  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Label>& loadNumLabel() const { return loadNumLabel_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> loadNumLabel_;
};
