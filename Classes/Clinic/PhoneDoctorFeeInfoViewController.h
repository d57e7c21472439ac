/*
 * Declares a table page that is its own data source and delegate. The opener hands over the
 * options before the page is shown, and the table then reads them through the overrides below.
 */
#pragma once
// The read-only page of the phone-doctor fee: every option, the chosen ones marked.

#include <memory>
#include <optional>

#include "Clinic/PhoneDoctorFeeModel.h"
#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class PhoneDoctorFeeInfoViewController : public BasicViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
 public:
  const PhoneDoctorFeeModel::List& dataSource() const { return dataSource_; }
  // Stores the list without reloading the table, so it belongs before the page is shown. The
  // entries are shared pointers that the rows dereference, so none may be null.
  void setDataSource(PhoneDoctorFeeModel::List options) { dataSource_ = std::move(options); }
  std::shared_ptr<ui::TableView> tableView() const { return tableView_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  PhoneDoctorFeeModel::List dataSource_;
  std::shared_ptr<ui::TableView> tableView_;
};
