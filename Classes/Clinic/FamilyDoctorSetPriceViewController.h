#pragma once
// The family doctor's two fee packages, weekly and monthly, each a header row that folds
// open the fees the server allows. In editing mode the doctor marks one fee of each and
// saves, which hands both fees to the opener; the marks go straight into the opener's own
// lists. On opening in editing mode the lists are marked from the fees handed in, so what
// is marked is always what save returns. Display mode (`whereIndex` 1) only shows the
// marks the opener set, with no save button.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Clinic/FamilyDoctorPriceOption.h"
#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class FamilyDoctorSetPriceViewController : public BasicViewController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 44;
  static constexpr int kDisplayMode = 1;

  void setWeekPriceArray(FamilyDoctorPriceList list) { weekPriceArray_ = std::move(list); }
  void setMonthPriceArray(FamilyDoctorPriceList list) { monthPriceArray_ = std::move(list); }
  const std::optional<std::string>& weekStr() const { return weekStr_; }
  void setWeekStr(std::optional<std::string> fee) { weekStr_ = std::move(fee); }
  const std::optional<std::string>& monthStr() const { return monthStr_; }
  void setMonthStr(std::optional<std::string> fee) { monthStr_ = std::move(fee); }
  void setWhereIndex(int whereIndex) { whereIndex_ = whereIndex; }
  void setBack(std::function<void(const std::string& week, const std::string& month)> back) {
    back_ = std::move(back);
  }
  bool weekState() const { return weekState_; }
  bool monthState() const { return monthState_; }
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
  enum class Package { Week, Month };
  // A header when `option` is empty, else the option at that place of its package's list.
  struct Row {
    Package package;
    std::optional<std::size_t> option;
  };

  FamilyDoctorPriceOptions& list(Package package) const;
  void fold(Package package);

  FamilyDoctorPriceList weekPriceArray_ = std::make_shared<FamilyDoctorPriceOptions>();
  FamilyDoctorPriceList monthPriceArray_ = std::make_shared<FamilyDoctorPriceOptions>();
  std::optional<std::string> weekStr_;
  std::optional<std::string> monthStr_;
  int whereIndex_ = 0;
  std::function<void(const std::string&, const std::string&)> back_;
  bool weekState_ = false;
  bool monthState_ = false;
  std::vector<Row> dataSource_;
  std::shared_ptr<ui::TableView> tableView_;
};
