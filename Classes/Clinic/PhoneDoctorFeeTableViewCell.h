#pragma once
// A row of the fee choice page: the option's reading and, on the chosen option, a check mark.

#include <memory>

#include "Clinic/SureReservationTableViewCell.h"

class PhoneDoctorFeeModel;

class PhoneDoctorFeeTableViewCell : public SureReservationTableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "PhoneDoctorFeeTableViewCell";

  PhoneDoctorFeeTableViewCell() : SureReservationTableViewCell(kReuseIdentifier) {}

  std::shared_ptr<ui::Label> nameLabel() const { return contentLabel(); }
  void loadData(const PhoneDoctorFeeModel& option);
};
