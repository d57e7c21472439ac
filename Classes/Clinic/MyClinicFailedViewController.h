#pragma once
// "申请失败": My clinic's page for a refused application. "重新申请" opens the family-doctor
// application again; for appointment slots and the phone doctor it gives the number to call.
// The back arrow returns to the screen above the stack's root.

#include <cstdint>
#include <string>

#include "Tool/BasicViewController.h"

class MyClinicFailedViewController : public BasicViewController {
 public:
  // The refused service: 1 appointment slots, 2 the phone doctor, 3 the family doctor.
  static constexpr std::int32_t kReservation = 1;
  static constexpr std::int32_t kPhoneDoctor = 2;
  static constexpr std::int32_t kFamilyDoctor = 3;

  std::int32_t index() const { return index_; }
  void setIndex(std::int32_t index) { index_ = index; }

  void viewDidLoad() override;
  void comeBack() override;
  void onclickAgainApplyForButton();
  void showMessage(const std::string& text);

 private:
  std::int32_t index_ = 0;
};
