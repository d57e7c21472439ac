#pragma once
// "基本病情": one treatment record in three sections, the diagnosis, the basic condition and
// the course entries. Asked for when the view loads and on every appearance (the reply to the
// newest request decides). The record's writer gets the add-entry button and may edit the
// diagnosis. Made, given the record and its patient, then pushed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Patients/MedicalRecordDetailListInfo.h"
#include "Patients/PatientsApi.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class MedicalRecordInfoViewController : public BasicViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
 public:
  static constexpr double kHeaderHeight = 34;

  const std::string& medicalRecordId() const { return medicalRecordId_; }
  void setMedicalRecordId(std::string medicalRecordId) { medicalRecordId_ = std::move(medicalRecordId); }
  const std::string& patientId() const { return patientId_; }
  void setPatientId(std::string patientId) { patientId_ = std::move(patientId); }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  int numberOfSections(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  void getPatientsList();
  void showRecord(const PatientsApi::RecordDetail& record);
  void setNavRightBtn();
  void RightDown();

  std::string medicalRecordId_;
  std::string patientId_;
  std::string medicalRecordUserid_;
  std::vector<std::string> sortedTitles_;
  std::vector<std::string> sickArr_;
  std::vector<MedicalRecordDetailListInfo> courseRecordArr_;
  RequestGeneration latestLoad_;
  std::shared_ptr<ui::TableView> tableView_;
};
