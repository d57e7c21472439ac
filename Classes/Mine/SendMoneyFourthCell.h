#pragma once
// The invitation's rules, a text block with a line spacing of 6.

#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class SendMoneyFourthCell : public ui::TableViewCell {
 public:
  static std::shared_ptr<SendMoneyFourthCell> sendMoneyFourthCellWithTableView(ui::TableView& tableView);
  SendMoneyFourthCell();

 private:
  std::shared_ptr<ui::Label> label_;
};
