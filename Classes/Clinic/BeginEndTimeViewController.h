#pragma once
// "门诊时间": a start and an end time of day inside one clinic half-day (morning, afternoon
// or evening), picked on two time pickers of which one shows at a time, and handed back as
// two "HH:mm" texts when saved. Nothing checks that the start lies before the end.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"

namespace ui {
class DatePicker;
class Label;
class LayoutConstraint;
class View;
}  // namespace ui

class BeginEndTimeViewController : public BasicViewController {
 public:
  static constexpr double kDuration = 0.3;
  static constexpr double kEndRowOpen = 206;
  static constexpr double kEndRowClosed = 40;

  using BackArray = std::function<void(const std::vector<std::string>& times)>;

  // `type` "1" morning, "2" afternoon, any other the evening; `beginTime` and `endTime` are
  // kept but not shown. `nibName` names the interface file of old; the page lays itself out.
  static std::shared_ptr<BeginEndTimeViewController> initWithNibName(const std::string& nibName,
                                                                     const std::string& bundle, std::string type,
                                                                     std::string beginTime, std::string endTime);

  void setBackArray(BackArray backArray) { backArray_ = std::move(backArray); }
  const std::string& type() const { return type_; }
  const std::string& beginTime() const { return beginTime_; }
  const std::string& endTime() const { return endTime_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

 private:
  void RightDown();
  void onclickBeginButton();
  void onclickEndTimeButton();
  void beginTimeChanged();
  void endTimeChanged();
  void layoutRows();

  std::string type_;
  std::string beginTime_;
  std::string endTime_;
  BackArray backArray_;
  std::shared_ptr<ui::DatePicker> beginDataPicker_;
  std::shared_ptr<ui::DatePicker> endDatePicker_;
  std::shared_ptr<ui::Label> beginTimeLabel_;
  std::shared_ptr<ui::Label> endTimeLabel_;
  std::shared_ptr<ui::View> endTimeView_;
  std::shared_ptr<ui::LayoutConstraint> endTimeViewTopConstrant_;
};
