#pragma once
// "加号": the extra-slot picker of a patient chat. It shows the half-days of the doctor's
// clinic ("yuyuedoc") as a grid, the choice above it, and "完成" on the right of the bar:
// with a choice it hands back the slot's day (the next date on that weekday, today
// included) and text ("周三下午") and pops; without one it says "请为患者选择加号时间".

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Clinic/ClinicTime.h"
#include "Tool/BasicViewController.h"
#include "base/Date.h"

namespace ui {
class Label;
class View;
}  // namespace ui

class ChatPlusViewController : public BasicViewController {
 public:
  // What the picker hands back: the slot's day, and its text ending with the half-day.
  struct Slot {
    base::Date time;
    std::string str;
  };
  using BackString = std::function<void(const Slot& slot)>;

  void setBackString(BackString backString) { backString_ = std::move(backString); }

  // The first date from `today` on (today included) that falls on `week` (1 Monday … 7 Sunday).
  static base::Date dayOfWeek(int week, base::Date today);

  void viewDidLoad() override;

 private:
  void showTimes(std::vector<ClinicTime> times);
  void choose(std::size_t index);
  void done();

  BackString backString_;
  std::vector<ClinicTime> times_;
  std::optional<std::size_t> chosen_;
  std::shared_ptr<ui::Label> choiceLabel_;
  std::shared_ptr<ui::View> grid_;
};
