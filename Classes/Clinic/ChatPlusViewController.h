#pragma once
// "加号": the extra-slot picker of a patient chat. It shows the half-days of the doctor's
// clinic ("yuyuedoc") as a grid of texts ("周三下午"), the chosen one above it with its
// coming date ("周三  05 - 13  下午"), and "完成" on the right of the bar: with a choice it
// hands back the date and that text and pops; without one it says "请为患者选择加号时间".

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Clinic/ClinicTime.h"
#include "Tool/BasicViewController.h"
#include "base/Date.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"

namespace ui {
class CollectionView;
class Label;
}  // namespace ui

class ChatPlusViewController : public BasicViewController,
                               public ui::CollectionViewDataSource,
                               public ui::CollectionViewDelegate {
 public:
  static constexpr double kItemHeight = 140;

  // What the picker hands back: "time" the slot's date, "str" its display text, which ends
  // with the two-character half-day.
  struct Slot {
    base::Date time;
    std::string str;
  };
  using BackString = std::function<void(const Slot& slot)>;

  void setBackString(BackString backString) { backString_ = std::move(backString); }

  // The date and display text of `entry` ("周五下午") chosen at `now`: the coming day of its
  // weekday, a day being 86,400 seconds from now; on its own weekday today until the
  // half-day's cut-off hour (morning 0, afternoon 12, evening 18), else a week on.
  static Slot slotOf(const std::string& entry, base::Date now);

  void viewDidLoad() override;

  int numberOfItemsInSection(ui::CollectionView&, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                const ui::IndexPath& path) override;
  void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) override;

 private:
  void showTimes(const std::vector<ClinicTime>& times);
  void done();

  BackString backString_;
  std::vector<std::string> dataSource_;
  std::string selectedString_;
  std::string sortedString_;
  std::optional<base::Date> selectDate_;
  std::shared_ptr<ui::Label> label_;
  std::shared_ptr<ui::CollectionView> timeCollectionView_;
};
