#pragma once
// "病程记录": one course entry (`tdid`) of the record `treatmentid` with its pictures. So far
// the titled screen that an entry of the record details opens.

#include <string>
#include <utility>

#include "Patients/PatientsTexts.h"
#include "Tool/TitledViewController.h"

class MedicalDeatailSecondInfoViewController : public TitledViewController {
 public:
  MedicalDeatailSecondInfoViewController() : TitledViewController(PatientsTexts::Least::kCourseEntry) {}

  const std::string& treatmentid() const { return treatmentid_; }
  void setTreatmentid(std::string treatmentid) { treatmentid_ = std::move(treatmentid); }
  const std::string& tdid() const { return tdid_; }
  void setTdid(std::string tdid) { tdid_ = std::move(tdid); }

 private:
  std::string treatmentid_;
  std::string tdid_;
};
