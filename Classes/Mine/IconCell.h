#pragma once
// A row of the "我的" menu: the row's icon and title at the left, a status text at the
// right (the certification row's state), an optional "hot" marker and the arrow.

#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui

struct MineModel;

class IconCell : public ui::TableViewCell {
 public:
  // A reused menu row of the table, or a new one.
  static std::shared_ptr<IconCell> noneCellWithTableView(ui::TableView& tableView);
  IconCell();

  // Shows the model's title and the picture named by its icon.
  void setMineModel(const MineModel& model);

  const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }
  const std::shared_ptr<ui::Label>& title() const { return title_; }
  const std::shared_ptr<ui::Label>& accessTitle() const { return accessTitle_; }
  const std::shared_ptr<ui::ImageView>& hotIconImageView() const { return hotIconImageView_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::ImageView> icon_;
  std::shared_ptr<ui::Label> title_;
  std::shared_ptr<ui::Label> accessTitle_;
  std::shared_ptr<ui::ImageView> hotIconImageView_;
  std::shared_ptr<ui::ImageView> arrow_;
};
