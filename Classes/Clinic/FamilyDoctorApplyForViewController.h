#pragma once
// "申请开通" of the family-doctor service: the message to patients, the diseases treated,
// the weekly and monthly fees from the ranges the server allows, the hours of the week the
// doctor answers the phone, and, when the server allows it, a free or discounted offer.
// The option lists and the grid are the form's own lists, which the pages edit in place.
// A missing value is refused on the device; an accepted application leads to the
// under-review page, and a second touch while one is on its way sends nothing.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Clinic/ClinicRowsViewController.h"
#include "Clinic/FamilyDoctorPriceOption.h"
#include "Clinic/WeekGrid.h"

class FamilyDoctorApplyForViewController : public ClinicRowsViewController {
 public:
  FamilyDoctorApplyForViewController();

  const std::string& doctorRemarks() const { return doctorRemarks_; }
  const std::string& doctorSpecial() const { return doctorSpecial_; }
  const std::string& weekPrice() const { return weekPrice_; }
  const std::string& monthPrice() const { return monthPrice_; }
  const FamilyDoctorPriceList& weekPriceArray() const { return weekPriceArray_; }
  const FamilyDoctorPriceList& monthPriceArray() const { return monthPriceArray_; }
  const WeekGrid::Texts& dateArray() const { return dateArray_; }
  bool isDiscount() const { return is_discount_; }

  // The answer hours of the grid's period cells, "day_hour" for every hour of each range
  // "8时--10时" (both ends included), comma-separated in grid order.
  static std::string timeText(const std::vector<std::string>& dateArray);

  void viewDidLoad() override;
  // The apply button.
  void applyForFamilyDoctor();

  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, int section) override;

 protected:
  void openSection(int section) override;

 private:
  void getFamilyDoctorData();

  std::string doctorRemarks_;
  std::string doctorSpecial_;
  std::string weekPrice_;
  std::string monthPrice_;
  FamilyDoctorPriceList weekPriceArray_ = std::make_shared<FamilyDoctorPriceOptions>();
  FamilyDoctorPriceList monthPriceArray_ = std::make_shared<FamilyDoctorPriceOptions>();
  WeekGrid::Texts dateArray_ = WeekGrid::emptyTexts();
  bool is_discount_ = false;
  bool applying_ = false;
  std::shared_ptr<ui::View> buttonFooter_;
};
