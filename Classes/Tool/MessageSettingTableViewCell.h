#pragma once
// A settings row with a switch: the title on the left, an optional line under it that
// says what the switch does (hidden until given), the switch on the right. A moved
// switch is told to the row's delegate.

#include <memory>
#include <string>

#include "Tool/OnclickCellSwitchDelegate.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
class Switch;
}  // namespace ui

class MessageSettingTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "MessageSettingTableViewCell";

  MessageSettingTableViewCell(Style style = Style::Default, std::string reuseIdentifier = kReuseIdentifier);

  const std::shared_ptr<ui::Switch>& switchButton() const { return switchButton_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Label>& describeLabel() const { return describeLabel_; }
  // Shows the line under the title with `text`.
  void showDescription(const std::string& text);
  void setOnclickCellSwitchDelegate(std::weak_ptr<OnclickCellSwitchDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  void layoutSubviews() override;

 private:
  void changeSwitch(ui::Switch& clickSwitch);

  std::shared_ptr<ui::Switch> switchButton_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> describeLabel_;
  std::weak_ptr<OnclickCellSwitchDelegate> delegate_;
};
