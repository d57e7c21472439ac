#pragma once
// The page on which the doctor picks the phone-doctor fee. It works on the opener's own
// option objects: a tap chooses that option alone at once (the back arrow keeps it), the
// save button hands the list back and closes the page.

#include <functional>
#include <memory>
#include <optional>

#include "Clinic/PhoneDoctorFeeModel.h"
#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class PhoneDoctorFeeViewController : public BasicViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
 public:
  const PhoneDoctorFeeModel::List& arr() const { return arr_; }
  void setArr(PhoneDoctorFeeModel::List options) { arr_ = std::move(options); }
  void setBackImagesArray(std::function<void(const PhoneDoctorFeeModel::List&)> back) {
    backImagesArray_ = std::move(back);
  }
  std::shared_ptr<ui::TableView> tableView() const { return tableView_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  // The save button.
  void RightDown();

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  PhoneDoctorFeeModel::List arr_;
  std::function<void(const PhoneDoctorFeeModel::List&)> backImagesArray_;
  std::shared_ptr<ui::TableView> tableView_;
};
