#pragma once
// The plain row of settings-like lists: a title at the left, a value at the right and a
// disclosure arrow, filled and shown or hidden by the screen that owns the list.

#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class SettingTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SettingTableViewCell";
  static constexpr const char* kArrowImage = "more_arrow";

  static std::shared_ptr<SettingTableViewCell> create();
  SettingTableViewCell(Style style = Style::Default, std::string reuseIdentifier = kReuseIdentifier);

  std::shared_ptr<ui::Label> nameLabel() const { return nameLabel_; }
  std::shared_ptr<ui::Label> userIdLabel() const { return userIdLabel_; }
  std::shared_ptr<ui::ImageView> ismoreImageView() const { return ismoreImageView_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> userIdLabel_;
  std::shared_ptr<ui::ImageView> ismoreImageView_;
};
