/*
 * Holds a list of option texts and the number of the chosen one, and serves them to a table it
 * creates when the view loads. The setters only store their values, so they belong before the page
 * is shown.
 */
#pragma once
// One stored choice of the appointment-slot settings, read only: the options with a check
// mark on the one numbered `type` (from 1). Taps change nothing.

#include <memory>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class ReservationRangeViewController : public BasicViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
 public:
  const std::vector<std::string>& dataSource() const { return dataSource_; }
  // Does not reload the table: a list replaced while the page is visible could disagree with the
  // row count the table already has.
  void setDataSource(std::vector<std::string> options) { dataSource_ = std::move(options); }
  const std::string& type() const { return type_; }
  // The number is kept as text and goes to the cell builder unconverted.
  void setType(std::string type) { type_ = std::move(type); }
  // Null until viewDidLoad has run.
  std::shared_ptr<ui::TableView> tableView() const { return tableView_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  std::vector<std::string> dataSource_;
  std::string type_;
  std::shared_ptr<ui::TableView> tableView_;
};
