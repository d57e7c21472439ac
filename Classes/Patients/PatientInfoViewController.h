#pragma once
// The patient page, titled with the patient's name. Made, given its model, then pushed.
// So far the page itself; the patients subsystem brings its avatar, group and records.

#include "Patients/PatientModel.h"
#include "Tool/BasicViewController.h"

class PatientInfoViewController : public BasicViewController {
 public:
  const PatientModel& model() const { return model_; }
  void setModel(PatientModel model) { model_ = std::move(model); }

  void viewDidLoad() override;

 private:
  PatientModel model_;
};
