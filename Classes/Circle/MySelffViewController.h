#pragma once
// The doctor's own part of the circle ("我的医圈"), titled by its opener: under "实名动态" the
// own real-name posts and the earlier real-name notices, under "吐槽八卦" the own anonymous
// posts and the earlier anonymous notices. Without the network no entry opens.

#include <memory>

#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class MySelffViewController : public BasicViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
 public:
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  const std::shared_ptr<ui::TableView>& myTableView() const { return myTableView_; }

  int numberOfSections(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  std::shared_ptr<ui::TableView> myTableView_;
  CellLineTool cellLineTool_;
};
