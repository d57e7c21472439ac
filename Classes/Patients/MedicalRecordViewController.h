#pragma once
// "TA的诊疗记录": a patient's treatment records, asked for anew every time the screen
// appears (the reply to the newest request decides). When the server allows it the bar
// carries the button that opens a new record with the patient's basic condition. A row opens
// the record. Made, given the patient's id, then pushed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Patients/MedicalRecordListModel.h"
#include "Patients/PatientsApi.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class MedicalRecordViewController : public BasicViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
 public:
  const std::string& patientId() const { return patientId_; }
  void setPatientId(std::string patientId) { patientId_ = std::move(patientId); }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  void getPatientsList();
  void showList(const PatientsApi::RecordList& list);
  void setNavRightBtn();
  void RightDown();

  std::string patientId_;
  std::string sickInfo_;
  std::vector<MedicalRecordListModel> medicalRecordArr_;
  RequestGeneration latestLoad_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::View> nonePageView_;
};
