#pragma once
// A row with a name and an accessory picture at the right, handed out by its table like
// the picker rows.

#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui

class LevelCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "LevelCell";

  // A cell the table has for reuse, or a new one.
  static std::shared_ptr<LevelCell> cellWithTableView(ui::TableView& tableView);
  static std::shared_ptr<LevelCell> create();
  LevelCell(Style style = Style::Default, std::string reuseIdentifier = kReuseIdentifier);

  std::shared_ptr<ui::Label> lbName() const { return lbName_; }
  std::shared_ptr<ui::ImageView> accessView() const { return accessView_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> lbName_;
  std::shared_ptr<ui::ImageView> accessView_;
};
