#pragma once
// "选择时间": a begin hour and an end hour within one period of the day (morning 8 to 12,
// afternoon 12 to 18, evening 18 to 22), handed back as "8时--10时" on save. The pickers
// show and hide together under "设置时段". Nothing changes until a save succeeds.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "ui/PickerViewDataSource.h"
#include "ui/PickerViewDelegate.h"

namespace ui {
class Label;
class PickerView;
}  // namespace ui

class SelectTimeViewController : public BasicViewController,
                                 public ui::PickerViewDataSource,
                                 public ui::PickerViewDelegate {
 public:
  static constexpr double kAnimation = 0.3;

  // The hours offered for a period (0 morning, 1 afternoon, 2 evening); none for another value.
  static std::vector<std::string> hours(std::int32_t type);
  // The hour of an hour text: "8时" 8, "12时" 12.
  static int hourOf(const std::string& text);

  std::int32_t type() const { return type_; }
  void setType(std::int32_t type) { type_ = type; }
  const std::string& time() const { return time_; }
  void setTime(std::string time) { time_ = std::move(time); }
  void setBackStr(std::function<void(const std::string&)> back) { backStr_ = std::move(back); }

  const std::vector<std::string>& firstArray() const { return firstArray_; }
  const std::vector<std::string>& secondArray() const { return secondArray_; }
  std::shared_ptr<ui::PickerView> beginPickerView() const { return beginPickerView_; }
  std::shared_ptr<ui::PickerView> endPickerView() const { return endPickerView_; }
  std::shared_ptr<ui::Label> firstTimeLabel() const { return firstTimeLabel_; }
  std::shared_ptr<ui::Label> endTimeLabel() const { return endTimeLabel_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  // Shows both pickers, or hides them.
  void onclickEndTimeButton();
  // The save button.
  virtual void RightDown();

  int numberOfComponentsInPickerView(ui::PickerView& picker) override;
  int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
  std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;

 protected:
  // The hours both pickers offer.
  virtual std::vector<std::string> periodHours() const { return hours(type_); }
  // Shows what `time` holds in the hour labels.
  virtual void showTime();
  std::function<void(const std::string&)>& backStr() { return backStr_; }

 private:
  void buildRows();
  void placeViews();

  std::int32_t type_ = 0;
  std::string time_;
  std::function<void(const std::string&)> backStr_;
  std::vector<std::string> firstArray_;
  std::vector<std::string> secondArray_;
  std::shared_ptr<ui::PickerView> beginPickerView_;
  std::shared_ptr<ui::PickerView> endPickerView_;
  std::shared_ptr<ui::Label> firstTimeLabel_;
  std::shared_ptr<ui::Label> endTimeLabel_;
};
