#pragma once
// "选择时间" of the phone doctor: one answering slot of a weekday and period, from a begin
// hour to a later end hour, for a number of patients. Saving hands back the slot text
// "week_type_begin_end_patients" ("1_1_8_10_5"). The slots are joined with "_" and ","
// into the application, so the patients must be digits alone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Clinic/SelectTimeViewController.h"

namespace ui {
class TextField;
}

class PhoneDoctorSelectTimeViewController : public SelectTimeViewController {
 public:
  // The most digits a number of patients may have.
  static constexpr std::size_t kMaxPatientDigits = 4;

  // The hours a period offers (1 morning, 2 noon, 3 afternoon; any other the evening).
  static std::vector<std::string> periodHours(std::int32_t type);

  std::int32_t week() const { return week_; }
  void setWeek(std::int32_t week) { week_ = week; }
  void setBackTimeString(std::function<void(const std::string&)> back) { setBackStr(std::move(back)); }
  std::shared_ptr<ui::TextField> numberLabel() const { return numberLabel_; }

  void viewDidLoad() override;
  void RightDown() override;

 protected:
  std::vector<std::string> periodHours() const override { return periodHours(type()); }
  void showTime() override;

 private:
  std::int32_t week_ = 0;
  std::shared_ptr<ui::TextField> numberLabel_;
};
