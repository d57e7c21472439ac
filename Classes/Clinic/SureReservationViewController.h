#pragma once
// A single-choice list of the appointment-slot application, titled by what it chooses. The
// chosen option is `type`, its number from 1 as text ("" for none); a tap moves the check
// mark, the save button hands `type` back and closes the list, the back arrow hands nothing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class SureReservationViewController : public BasicViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
 public:
  const std::string& headTitle() const { return headTitle_; }
  void setHeadTitle(std::string title) { headTitle_ = std::move(title); }
  const std::vector<std::string>& dataSource() const { return dataSource_; }
  void setDataSource(std::vector<std::string> options) { dataSource_ = std::move(options); }
  const std::string& type() const { return type_; }
  void setType(std::string type) { type_ = std::move(type); }
  void setBack(std::function<void(const std::string&)> back) { back_ = std::move(back); }
  std::shared_ptr<ui::TableView> tableView() const { return tableView_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  // The save button.
  void RightDown();

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  // The row of `row` (from 0) of a choice list: its option and whether `type` marks it (an
  // empty or non-numeric `type` marks no row).
  static std::shared_ptr<ui::TableViewCell> optionCell(ui::TableView& table, const std::string& option, int row,
                                                       const std::string& type);

 private:
  std::string headTitle_;
  std::vector<std::string> dataSource_;
  std::string type_;
  std::function<void(const std::string&)> back_;
  std::shared_ptr<ui::TableView> tableView_;
};
