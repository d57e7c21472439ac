#pragma once
// "添加诊疗记录": a new treatment record for a patient, given the patient and the basic
// condition the record list received. So far the titled screen that the list opens.

#include <string>
#include <utility>

#include "Patients/PatientsTexts.h"
#include "Tool/TitledViewController.h"

class AddMedicalRecordViewController : public TitledViewController {
 public:
  AddMedicalRecordViewController() : TitledViewController(PatientsTexts::Least::kAddRecord) {}

  const std::string& patientId() const { return patientId_; }
  void setPatientId(std::string patientId) { patientId_ = std::move(patientId); }
  const std::string& sickInfo() const { return sickInfo_; }
  void setSickInfo(std::string sickInfo) { sickInfo_ = std::move(sickInfo); }

 private:
  std::string patientId_;
  std::string sickInfo_;
};
