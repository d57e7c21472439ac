#pragma once
// "电话医生设置": the stored settings of a doctor's open phone-doctor service, each row opening
// a read-only page: the telephones, the fee options with the stored one marked, the weekly
// answering slots and the description. The fee options are asked for first; the settings
// only once they have come, so a refused or failed fee request leaves every page empty.

#include <string>

#include "Clinic/ClinicRowsViewController.h"
#include "Clinic/PhoneDoctorFeeModel.h"
#include "base/Value.h"

class SetPhoneDoctorViewController : public ClinicRowsViewController {
 public:
  SetPhoneDoctorViewController();

  const std::string& phone() const { return phone_; }
  const std::string& phone1() const { return phone1_; }
  const std::string& phone2() const { return phone2_; }
  const std::string& explanation() const { return explanation_; }
  const PhoneDoctorFeeModel::List& feeArray() const { return feeArray_; }
  // The answering slots by weekday key ("week1" to "week7"); an empty object until they come.
  const base::Value& dateArray() const { return dateArray_; }

  void viewDidLoad() override;

 protected:
  void openSection(int section) override;

 private:
  void getFeeOptions();
  void getPhoneDoctorSettings();

  std::string phone_;
  std::string phone1_;
  std::string phone2_;
  std::string explanation_;
  PhoneDoctorFeeModel::List feeArray_;
  base::Value dateArray_ = base::Value::object();
};
