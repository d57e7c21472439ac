#pragma once
// "所在分组": the doctor's patient groups, with a tick at the patient's current group. A
// touched group goes back to the opener through `backModel`, then the picker leaves; the
// opener moves the patient itself. The groups are asked for once, when the view loads.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Patients/PatientGroupModel.h"
#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class UpdateGroupViewController : public BasicViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
 public:
  using BackModel = std::function<void(const PatientGroupModel& group)>;

  // The patient's group; ids are compared as integers ("07" ticks the group 7).
  void setSelectedGroupId(std::string groupId) { selectedGroupId_ = std::move(groupId); }
  void setBackModel(BackModel backModel) { backModel_ = std::move(backModel); }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  std::string selectedGroupId_;
  BackModel backModel_;
  std::vector<PatientGroupModel> groupArray_;
  std::shared_ptr<ui::TableView> tableView_;
};
