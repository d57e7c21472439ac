#pragma once
// "门诊时间": the weekly grid of the half-days a doctor takes appointment slots in. A tap on
// a half-day chooses it (its code, "3_2" for Wednesday afternoon, lands in the caller's
// list at once) or clears it; the save button and the back arrow both just leave.

#include <memory>
#include <string>

#include "Clinic/WeekGrid.h"
#include "Clinic/WeekGridViewController.h"

class ReservationPlusTimeViewController : public WeekGridViewController {
 public:
  // The caller's list of 32 texts, edited in place.
  const WeekGrid::Texts& dateArray() const { return dateArray_; }
  void setDateArray(WeekGrid::Texts texts) { dateArray_ = std::move(texts); }

  // The code of the half-day at grid position `index`: "w_h".
  static std::string halfDayCode(int index);

  void viewDidLoad() override;
  void RightDown() override;

 protected:
  void registerHalfDayCell(ui::CollectionView& view) override;
  std::shared_ptr<ui::CollectionViewCell> halfDayCell(ui::CollectionView& view, const ui::IndexPath& path,
                                                      int index) override;
  void didSelectHalfDay(ui::CollectionView& view, const ui::IndexPath& path, int index) override;

 private:
  WeekGrid::Texts dateArray_ = WeekGrid::emptyTexts();
};
