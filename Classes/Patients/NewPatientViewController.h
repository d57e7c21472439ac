#pragma once
// "新患者": the doctor's new patients in the server's order, asked for anew on every
// appearance, with the number of patients served and the button to their list. A row opens
// the patient's page. Made with create<NewPatientViewController>() and pushed.

#include <cstdint>
#include <memory>
#include <vector>

#include "Patients/PatientModel.h"
#include "Patients/PatientsApi.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class NewPatientViewController : public BasicViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  void getPatientsList();
  void showList(const PatientsApi::PatientList& list);
  void onclickServerButton();

  std::vector<PatientModel> patientsArr_;
  RequestGeneration latestLoad_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::Label> serverLabel_;
  std::shared_ptr<ui::Label> nodataLabel_;
};
