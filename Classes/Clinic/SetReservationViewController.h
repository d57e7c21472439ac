#pragma once
// "预约加号设置": the stored settings of a doctor's open appointment-slot service, asked for
// once per visit, each row opening a read-only page of one setting (or the stop-diagnosis
// notices). Before the answer, and after a refused or failed one, the pages show nothing.

#include <memory>

#include "Clinic/ClinicRowsViewController.h"
#include "Clinic/ReservationPlusInfoModel.h"
#include "Clinic/ReservationPlusTimeInfoViewController.h"

class SetReservationViewController : public ClinicRowsViewController {
 public:
  SetReservationViewController();

  const ReservationPlusInfoModel& model() const { return model_; }
  const ReservationPlusTimeInfoViewController::TimeArray& timeArray() const { return timeArray_; }

  void viewDidLoad() override;
  void getReservationSetInfo();

 protected:
  void openSection(int section) override;

 private:
  ReservationPlusInfoModel model_;
  ReservationPlusTimeInfoViewController::TimeArray timeArray_;
};
