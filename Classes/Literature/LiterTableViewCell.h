#pragma once
// A row of the literature home's list of citation indexes: one grey 14-point title.

#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class LiterTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "LiterTableViewCell";

  static std::shared_ptr<LiterTableViewCell> cellWithTableView(ui::TableView& tableView);
  LiterTableViewCell();

  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> titleLabel_;
};
