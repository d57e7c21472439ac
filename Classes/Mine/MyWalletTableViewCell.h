#pragma once
// A bill entry of the wallet: what it is for, when, and the amount.

#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

struct IncomeModel;

class MyWalletTableViewCell : public ui::TableViewCell {
 public:
  static std::shared_ptr<MyWalletTableViewCell> cellWithTableView(ui::TableView& tableView);
  MyWalletTableViewCell();

  void setIncome(const IncomeModel& income);
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> timeLabel_;
  std::shared_ptr<ui::Label> incomeLabel_;
};
