#pragma once
// "分组管理": the doctor's patient groups, asked for anew on every appearance, each deleted
// with a swipe, and a last row that opens a new group. Made with its plain creation and pushed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Patients/PatientGroupModel.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class PatientsGroupSetViewController : public BasicViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void comeBack() override;

  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView&, ui::TableViewCell::EditingStyle style, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  void getGroupList();
  // Takes the group out once the server has deleted it, wherever the list has it by then.
  void removeGroup(const std::string& groupId);

  std::vector<PatientGroupModel> groupArray_;
  RequestGeneration latestLoad_;
  std::shared_ptr<ui::TableView> tableView_;
};
