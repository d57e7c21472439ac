/*
 * Hands a table view its history rows, taking a reusable cell where one is waiting and styling it
 * on each call.
 */
#include "Literature/HistoryTableViewCell.h"

#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableView.h"

std::shared_ptr<HistoryTableViewCell> HistoryTableViewCell::cellWithTableView(ui::TableView& tableView) {
  // The cast gives null for no waiting cell or one of another class, and both end in a new cell.
  auto cell = std::dynamic_pointer_cast<HistoryTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier));
  if (!cell) cell = std::make_shared<HistoryTableViewCell>();
  cell->textLabel()->setFont(ui::Font::systemFont(14));
  cell->textLabel()->setTextColor(UIColorExtension::colorWithHexString("#999999").value_or(ui::Color::grayColor()));
  return cell;
}
