#pragma once
// "可预约门诊时间", read only: the weekly grid of the doctor's stored clinic half-days, each
// with its clinic type. Taps do nothing.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/WeekGridViewController.h"

class ReservationPlusTimeInfoViewController : public WeekGridViewController {
 public:
  // The overview's grid of 32 entries, shared with it.
  using TimeArray = std::shared_ptr<std::vector<std::string>>;

  const TimeArray& timeArray() const { return timeArray_; }
  void setTimeArray(TimeArray times) { timeArray_ = std::move(times); }

 protected:
  void registerHalfDayCell(ui::CollectionView& view) override;
  std::shared_ptr<ui::CollectionViewCell> halfDayCell(ui::CollectionView& view, const ui::IndexPath& path,
                                                      int index) override;

 private:
  TimeArray timeArray_ = std::make_shared<std::vector<std::string>>();
};
