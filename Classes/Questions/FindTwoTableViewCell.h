/*
 * Declares a table row whose switch is set from outside through switchButton and whose changes by
 * the doctor go to the delegate.
 */
#pragma once
// The question-push row of an expert's discovery page: "问题推送" and its switch.

#include <memory>

#include "Questions/OnclickSwitchDelegate.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
class Switch;
}  // namespace ui

class FindTwoTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "FindTwoTableViewCell";

  FindTwoTableViewCell();

  const std::shared_ptr<ui::Switch>& switchButton() const { return switchButton_; }
  void setOnclickSwitchDelegate(std::weak_ptr<OnclickSwitchDelegate> delegate) { delegate_ = std::move(delegate); }

  void layoutSubviews() override;

 private:
  void switchChanged(ui::Switch& clickSwitch);

  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Switch> switchButton_;
  // Weak, because the page that acts as delegate also holds the table with its rows; a strong
  // pointer would tie them in a cycle.
  std::weak_ptr<OnclickSwitchDelegate> delegate_;
};
