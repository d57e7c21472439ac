#pragma once
// "申请开通": the application for the phone-doctor service. The telephones, a fee option,
// the weekly answering slots and a description, each set on a page of its own, go out in one
// request; a missing one (the two spare telephones aside) is refused on the device. The
// accepted application leads to the under-review page; a second touch while one is on its
// way sends nothing.

#include <memory>
#include <optional>
#include <string>

#include "Clinic/ClinicRowsViewController.h"
#include "Clinic/PhoneDoctorFeeModel.h"
#include "Clinic/PhoneDoctorTimeViewController.h"

class PhoneDoctorApplyForViewController : public ClinicRowsViewController {
 public:
  static constexpr double kButtonFooterHeight = 78;

  PhoneDoctorApplyForViewController();

  const std::optional<std::string>& phone() const { return phone_; }
  const std::optional<std::string>& phone1() const { return phone1_; }
  const std::optional<std::string>& phone2() const { return phone2_; }
  const PhoneDoctorFeeModel::List& feeArray() const { return feeArray_; }
  const PhoneDoctorTimeViewController::Slots& dateArray() const { return dateArray_; }
  const std::optional<std::string>& explanation() const { return explanation_; }

  void viewDidLoad() override;
  // The apply button.
  void applyForPhoneDoctor();

  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, int section) override;

 protected:
  void openSection(int section) override;
  void applyTapped() override { applyForPhoneDoctor(); }

 private:
  std::optional<std::string> phone_;
  std::optional<std::string> phone1_;
  std::optional<std::string> phone2_;
  PhoneDoctorFeeModel::List feeArray_;
  PhoneDoctorTimeViewController::Slots dateArray_ = PhoneDoctorTimeViewController::emptySlots();
  std::optional<std::string> explanation_;
  bool applying_ = false;
  std::shared_ptr<ui::View> buttonFooter_;
};
