/*
 * Makes a table the size of the main screen the controller's view, with the controller as its
 * weakly held data source and delegate, avoiding an ownership cycle.
 */
#include "ui/TableViewController.h"

#include "ui/Screen.h"

namespace ui {

std::shared_ptr<TableView> TableViewController::tableView() { return std::dynamic_pointer_cast<TableView>(view()); }

void TableViewController::loadView() {
  auto table = TableView::create(Screen::main().bounds(), style_);
  auto self = selfAs<TableViewController>();
  table->setDataSource(std::weak_ptr<TableViewDataSource>(self));
  table->setDelegate(std::weak_ptr<TableViewDelegate>(self));
  setView(table);
}

}  // namespace ui
