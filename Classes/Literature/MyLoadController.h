#pragma once
// The doctor's downloads ("我的下载"), titled by its opener: a menu of the two kinds of
// documents, each opening the lists of its finished and unfinished downloads.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class MyLoadController : public BasicViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr double kHeaderHeight = 16;
  static constexpr double kFooterHeight = 0.000001;
  static constexpr int kLineType = 3;

  // The menu's entries, one section each: the guides, then the literature.
  static const std::vector<std::string>& arrLoaded();

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfSections(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  std::shared_ptr<ui::TableView> tableView_;
  CellLineTool cellLineTool_;
};
