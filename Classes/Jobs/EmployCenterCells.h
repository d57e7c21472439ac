#pragma once
// The rows of the doctor's own job centre: a row with a picture, a title and an arrow, and
// the row of the resume's visibility with its switch.

#include <functional>
#include <memory>

#include "Tool/ToolModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class Switch;
class TableView;
}  // namespace ui

class ToolTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ToolTableViewCell";
  static std::shared_ptr<ToolTableViewCell> cellWithTableView(ui::TableView& tableView);
  ToolTableViewCell();

  void loadData(const ToolModel& tool);
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::ImageView> toolImageView_;
  std::shared_ptr<ui::Label> toolNameLabel_;
  std::shared_ptr<ui::ImageView> iconImageView_;
};

class EmploySetTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "EmploySetTableViewCell";
  static std::shared_ptr<EmploySetTableViewCell> cellWithTableView(ui::TableView& tableView);
  EmploySetTableViewCell();

  // The switch's position and its text; whether the doctor may move it.
  void show(bool visible, bool enabled);
  // Told the new position each time the doctor moves the switch.
  void setOnSwitch(std::function<void(bool on)> onSwitch) { onSwitch_ = std::move(onSwitch); }
  const std::shared_ptr<ui::Label>& label() const { return label_; }
  const std::shared_ptr<ui::Switch>& switchBtn() const { return switchBtn_; }

  void layoutSubviews() override;

 private:
  void onclickSwitchButton();

  std::shared_ptr<ui::Label> label_;
  std::shared_ptr<ui::ImageView> avatarImageView_;
  std::shared_ptr<ui::Switch> switchBtn_;
  std::function<void(bool on)> onSwitch_;
};
