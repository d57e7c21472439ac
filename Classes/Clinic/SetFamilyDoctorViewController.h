#pragma once
// "设置家庭医生": the stored settings of a doctor's open family-doctor service, asked for once
// per visit, each row opening a read-only page (message, diseases, prices, answer hours) or,
// when the server allows discounts, the current offer or the page that sets one. Before
// the answer, and after a refused or failed one, the pages show nothing and discounts are
// refused.

#include <memory>

#include "Clinic/ClinicRowsViewController.h"
#include "Clinic/FamilyDoctorInfoModel.h"
#include "Clinic/FamilyDoctorPriceOption.h"
#include "base/Value.h"

class SetFamilyDoctorViewController : public ClinicRowsViewController {
 public:
  SetFamilyDoctorViewController();

  const FamilyDoctorInfoModel& model() const { return model_; }
  const FamilyDoctorPriceList& weekPriceArray() const { return weekPriceArray_; }
  const FamilyDoctorPriceList& monthPriceArray() const { return monthPriceArray_; }
  bool isDiscount() const { return is_discount_; }
  bool isSet() const { return is_set_; }
  // The answer hours by English weekday; an empty object until a reply brings them.
  const base::Value& timeArray() const { return timeArray_; }

  void viewDidLoad() override;
  void getFamilyDoctorData();

 protected:
  void openSection(int section) override;

 private:
  FamilyDoctorInfoModel model_;
  FamilyDoctorPriceList weekPriceArray_ = std::make_shared<FamilyDoctorPriceOptions>();
  FamilyDoctorPriceList monthPriceArray_ = std::make_shared<FamilyDoctorPriceOptions>();
  bool is_discount_ = false;
  bool is_set_ = false;
  base::Value timeArray_ = base::Value::object();
};
