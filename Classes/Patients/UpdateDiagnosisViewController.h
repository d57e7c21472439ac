#pragma once
// "诊断": the writer's edit of a record's diagnosis. So far the titled screen that the
// record details open.

#include <string>
#include <utility>

#include "Patients/PatientsTexts.h"
#include "Tool/TitledViewController.h"

class UpdateDiagnosisViewController : public TitledViewController {
 public:
  UpdateDiagnosisViewController() : TitledViewController(PatientsTexts::Least::kDiagnosis) {}

  const std::string& medicalRecordId() const { return medicalRecordId_; }
  void setMedicalRecordId(std::string medicalRecordId) { medicalRecordId_ = std::move(medicalRecordId); }

 private:
  std::string medicalRecordId_;
};
