#pragma once
// "停诊通知": the first five of the doctor's stop-diagnosis notices, asked for when the page
// loads and again each time it appears (the newest request's answer is the one shown), with
// a button that opens the form for a new one.

#include <cstdint>
#include <memory>
#include <vector>

#include "Clinic/StopDiagnosisListModel.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class StopDiagnosisListViewController : public BasicViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
 public:
  const std::vector<StopDiagnosisListModel>& stopList() const { return stopList_; }
  std::shared_ptr<ui::TableView> tableView() const { return tableView_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void getStopList();
  // The add button.
  void RightDown();

  int numberOfSections(ui::TableView& table) override;
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  std::vector<StopDiagnosisListModel> stopList_;
  std::shared_ptr<ui::TableView> tableView_;
  // The number of the newest request: only its answer is shown.
  RequestGeneration request_;
};
