#pragma once
// The family doctor's offer: free or a discount of one to nine tenths, for a number of
// places between two days. Each date row folds its picker open under it, moving what
// follows down. Save needs places that are not blank, an offer and both days, the last
// not before the first (compared as the pickers' instants); a second touch while the offer
// is on its way sends nothing. An accepted offer shows "设置成功" and closes the page.

#include <memory>
#include <optional>
#include <string>

#include "Tool/BasicViewController.h"
#include "base/Date.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class DatePicker;
class Label;
class TableView;
class TextField;
}  // namespace ui

class SetDiscountViewController : public BasicViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
 public:
  static constexpr double kPickerHeight = 162;
  static constexpr double kRowHeight = 44;

  int selectedIndex() const { return selectedIndex_; }
  std::shared_ptr<ui::TextField> textFiels() const { return textFiels_; }
  std::shared_ptr<ui::Label> beginLabel() const { return beginLabel_; }
  std::shared_ptr<ui::Label> endLabel() const { return endLabel_; }
  std::shared_ptr<ui::DatePicker> beginDatePicker() const { return beginDatePicker_; }
  std::shared_ptr<ui::DatePicker> endDatePicker() const { return endDatePicker_; }
  std::shared_ptr<ui::TableView> tableView() const { return tableView_; }
  double endDatePickerViewTopLayout() const { return endDatePickerViewTopLayout_; }
  double tableViewTopLayout() const { return tableViewTopLayout_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  void onclickBeginButton();
  void onclickEndButton();
  void onclickBeginDatePicker();
  void onclickEndDatePicker();
  // The save button.
  void RightDown();

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  void fold(const std::shared_ptr<ui::DatePicker>& picker, double& spacing);
  std::shared_ptr<ui::Button> dateRow(const char* title, std::shared_ptr<ui::Label>& value);

  int selectedIndex_ = -1;
  std::optional<base::Date> beginDate_;
  std::optional<base::Date> endDate_;
  std::shared_ptr<ui::TextField> textFiels_;
  std::shared_ptr<ui::Button> beginRow_;
  std::shared_ptr<ui::Button> endRow_;
  std::shared_ptr<ui::Label> beginLabel_;
  std::shared_ptr<ui::Label> endLabel_;
  std::shared_ptr<ui::DatePicker> beginDatePicker_;
  std::shared_ptr<ui::DatePicker> endDatePicker_;
  std::shared_ptr<ui::TableView> tableView_;
  double endDatePickerViewTopLayout_ = kGap;
  double tableViewTopLayout_ = kGap;
  bool sending_ = false;

  static constexpr double kGap = 1;
};
