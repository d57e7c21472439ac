#pragma once
// A row of the search history: the stored term in grey 14-point text.

#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class TableView;
}

class HistoryTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "HistoryTableViewCell";

  static std::shared_ptr<HistoryTableViewCell> cellWithTableView(ui::TableView& tableView);
  HistoryTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {}
};
