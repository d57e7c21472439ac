#pragma once
// The question area's tables take each row's cell from the table's pool under the cell
// class's identifier, or make a new one.

#include <memory>

#include "ui/TableView.h"

template <typename Cell>
std::shared_ptr<Cell> reusableCell(ui::TableView& tableView) {
  if (auto cell = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCell(Cell::kReuseIdentifier))) return cell;
  return std::make_shared<Cell>();
}
