#pragma once
// The doctor's weekly service times, read only: one row per weekday, Monday first, with the
// day's slots. The family doctor's times are keyed by the day's English name and hold hours
// ("start", "end"); the phone doctor's ("from" "phone") are keyed "week1" to "week7" and
// hold hours and the number of people ("start_time", "end_time", "num").

#include <memory>
#include <string>

#include "Tool/BasicViewController.h"
#include "base/Value.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class MyClinicTimeInfoViewController : public BasicViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
 public:
  static constexpr const char* kPhone = "phone";
  static constexpr double kRowHeight = 44;

  const base::Value& timeArray() const { return timeArray_; }
  void setTimeArray(base::Value times) { timeArray_ = std::move(times); }
  const std::string& from() const { return from_; }
  void setFrom(std::string from) { from_ = std::move(from); }

  // The text of one weekday's slot list, by kind; "" for anything that is no list.
  static std::string slotsText(const base::Value& slots, bool phone);
  // The key of weekday `row` (0 Monday to 6 Sunday) in the times of the kind.
  static std::string dayKey(int row, bool phone);

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  base::Value timeArray_ = base::Value::object();
  std::string from_;
  std::shared_ptr<ui::TableView> tableView_;
};
