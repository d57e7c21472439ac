#pragma once
// A row of the exchange page: what the pack gives or costs, and how much.

#include <memory>

#include "Mine/ScoreModels.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class BuyScoreCell : public ui::TableViewCell {
 public:
  static std::shared_ptr<BuyScoreCell> cellWithTableView(ui::TableView& tableView);
  BuyScoreCell();

  void setScoreModel(const ScoreModel& model);
  const std::shared_ptr<ui::Label>& lbTitle() const { return lbTitle_; }
  const std::shared_ptr<ui::Label>& lbScore() const { return lbScore_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> lbTitle_;
  std::shared_ptr<ui::Label> lbScore_;
};
