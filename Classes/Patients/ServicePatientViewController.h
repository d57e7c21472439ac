#pragma once
// "服务过的患者": the patients the doctor has served, in the server's order, each with a
// one-touch text-message invitation unless already invited. The list is asked for when the
// screen loads and again after each invitation; a row opens nothing.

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
class TableView;
class View;
}  // namespace ui

class ServicePatientViewController : public BasicViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
 public:
  void viewDidLoad() override;

  // Asks for the list anew; a row's invitation calls it once the server has sent the message.
  void getPatientsList();

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  void showList(const PatientsApi::PatientList& list);

  std::vector<PatientModel> patientsArr_;
  RequestGeneration latestLoad_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::View> noPatientView_;
};
