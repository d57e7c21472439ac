#pragma once
// A finished download's row: the document's title.

#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class LoadedViewTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "LoadedViewTableViewCell";

  // A pooled row of the table, or a new one.
  static std::shared_ptr<LoadedViewTableViewCell> cellWithTableView(ui::TableView& tableView);
  LoadedViewTableViewCell();

  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> titleLabel_;
};
