#pragma once
// "病程记录": a new course entry of a treatment record. So far the titled screen that the
// record details open for the record's writer.

#include <string>
#include <utility>

#include "Patients/PatientsTexts.h"
#include "Tool/TitledViewController.h"

class AddMedicalRecordDetailViewController : public TitledViewController {
 public:
  AddMedicalRecordDetailViewController() : TitledViewController(PatientsTexts::Least::kCourseEntry) {}

  const std::string& medicalRecordId() const { return medicalRecordId_; }
  void setMedicalRecordId(std::string medicalRecordId) { medicalRecordId_ = std::move(medicalRecordId); }

 private:
  std::string medicalRecordId_;
};
