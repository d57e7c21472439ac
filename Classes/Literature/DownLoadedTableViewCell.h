#pragma once
// An unfinished download's row: the document's title, and its stored progress at the right.

#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class DownLoadedTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "DownLoadedTableViewCell";

  // A pooled row of the table, or a new one.
  static std::shared_ptr<DownLoadedTableViewCell> cellWithTableView(ui::TableView& tableView);
  DownLoadedTableViewCell();

  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Label>& progressLabel() const { return progressLabel_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> progressLabel_;
};
