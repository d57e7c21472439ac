#pragma once
// "申请开通": the application for the appointment-slot service. Five settings, each on a
// page of its own (two texts, the weekly half-days, two single choices), go out together in
// one request; a missing one is refused on the device. The accepted application leads to
// the under-review page; a refused or failed one keeps every setting, and a second touch
// while one is on its way sends nothing.

#include <functional>
#include <memory>
#include <string>

#include "Clinic/ClinicRowsViewController.h"
#include "Clinic/WeekGrid.h"

namespace ui {
class Button;
}

class ReservationPlusApplyForViewController : public ClinicRowsViewController {
 public:
  static constexpr double kButtonFooterHeight = 78;

  ReservationPlusApplyForViewController();

  const std::string& treatmentRange() const { return treatmentRange_; }
  const WeekGrid::Texts& dateArray() const { return dateArray_; }
  const std::string& registrationWay() const { return registrationWay_; }
  const std::string& treatlimit() const { return treatlimit_; }
  const std::string& istrue() const { return istrue_; }

  // The chosen half-day codes in grid order, comma-separated.
  static std::string detail(const std::vector<std::string>& dateArray);
  // The apply button's frame on a screen `width` points wide.
  static ui::Rect applyButtonFrame(double width);
  // The clear footer of the last section holding the apply button, which calls `action`.
  static std::shared_ptr<ui::View> applyButtonFooter(std::function<void()> action);

  void viewDidLoad() override;
  // The apply button.
  void applyForReservationPlus();

  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, int section) override;

 protected:
  void openSection(int section) override;
  void applyTapped() override { applyForReservationPlus(); }

 private:
  std::string treatmentRange_;
  WeekGrid::Texts dateArray_ = WeekGrid::emptyTexts();
  std::string registrationWay_;
  std::string treatlimit_;
  std::string istrue_;
  bool applying_ = false;
  std::shared_ptr<ui::View> buttonFooter_;
};
