/*
 * Pairs a cell without content with a controller that is both data source and delegate of its own
 * table. The two constants below settle the table's size, and the controller's overrides hand them
 * to the table when it asks.
 */
#pragma once
// Followed companies, "我关注的企业": eight empty rows, 84 high; touching one only deselects
// it. No screen opens it yet and it asks the service nothing.

#include <memory>

#include "Tool/BasicViewController.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class MyAttentionCompanyTableViewCell : public ui::TableViewCell {
 public:
  // The constructor registers the cell under this name and the controller dequeues by it; if the
  // two differed, no cell would be found for reuse.
  static constexpr const char* kReuseIdentifier = "MyAttentionCompanyTableViewCell";
  MyAttentionCompanyTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {}
};

class MyAttentionCompanyViewController : public BasicViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
 public:
  // Returned whatever the section is, so the eight rows hold for a table with one section.
  static constexpr int kRows = 8;
  static constexpr double kRowHeight = 84;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  // Null until viewDidLoad; code that can run earlier has to check it.
  std::shared_ptr<ui::TableView> tableView_;
};
