#pragma once
// A recharge pack's row: its points at the left, its price at the right.

#include <memory>

#include "Mine/ScoreModels.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class ScoreListCell : public ui::TableViewCell {
 public:
  static std::shared_ptr<ScoreListCell> cellWithTableView(ui::TableView& tableView);
  ScoreListCell();

  void setModel(const ScoreListModel& model);
  const std::shared_ptr<ui::Label>& lbScore() const { return lbScore_; }
  const std::shared_ptr<ui::Label>& lbMoney() const { return lbMoney_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> lbScore_;
  std::shared_ptr<ui::Label> lbMoney_;
};
