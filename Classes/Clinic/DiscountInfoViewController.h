#pragma once
// "折扣详情": the family doctor's current offer, read only: the places, the first and last
// day, and the discount. The rows stand with their titles from the start; the values come
// with the answer and stay empty after a refused or failed one.

#include <memory>
#include <string>

#include "Clinic/ClinicRowsViewController.h"

class DiscountInfoViewController : public ClinicRowsViewController {
 public:
  DiscountInfoViewController();

  // The display texts: "20人", "2027-01-01", "2027-03-31", "8折".
  const std::string& maxnum() const { return maxnum_; }
  const std::string& timebegin() const { return timebegin_; }
  const std::string& timeend() const { return timeend_; }
  const std::string& price() const { return price_; }

  void viewDidLoad() override;
  void getDiscountInfo();

  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 protected:
  // A tap only deselects the row.
  void openSection(int) override {}

 private:
  std::string maxnum_;
  std::string timebegin_;
  std::string timeend_;
  std::string price_;
};
