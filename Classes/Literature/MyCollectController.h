#pragma once
// The doctor's collections, titled by its opener: a fixed menu of five kinds of collected
// items. Four rows open the collection list of their channel, the fifth the collected
// literature. The menu sends nothing and keeps nothing beyond its rows.

#include <memory>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class MyCollectController : public BasicViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
 public:
  static constexpr double kHeaderHeight = 16;
  static constexpr double kFooterHeight = 0.000001;

  // A menu entry: its title, and the list's flag and channel (none for the literature).
  struct Entry {
    std::string title;
    std::string flag;
    int channel = 0;
  };
  static const std::vector<Entry>& arrCollected();

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  std::shared_ptr<ui::TableView> tableView_;
  CellLineTool cellLineTool_;
};
