#pragma once
// The photo row of the honours page: six grey placeholder squares of side
// (screen width - 64) / 3, in two rows of three, 16 points apart, inside the row.

#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class TableView;
class View;
}  // namespace ui

class OtherStationCell : public ui::TableViewCell {
 public:
  static constexpr double kGap = 16;

  static std::shared_ptr<OtherStationCell> cellWithTableView(ui::TableView& tableView);
  OtherStationCell();

  static double squareSide();
  // The row's height: two rows of squares with their gaps.
  static double rowHeight();
  // Lays the six squares out anew.
  void initContainerView();
  const std::shared_ptr<ui::View>& containerView() const { return containerView_; }

 private:
  std::shared_ptr<ui::View> containerView_;
};
