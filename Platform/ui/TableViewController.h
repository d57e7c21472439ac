#pragma once
// A screen whose view is one table, plain or grouped, with the screen as its data source
// and delegate: the lists that are nothing but a table.

#include <memory>

#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"

namespace ui {

class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
 public:
  explicit TableViewController(TableView::Style style = TableView::Style::Plain) : style_(style) {}

  // The screen's view; made (and wired to the screen) on first access.
  std::shared_ptr<TableView> tableView();
  TableView::Style style() const { return style_; }

  void loadView() override;

 private:
  TableView::Style style_;
};

}  // namespace ui
