#pragma once
// "门诊时间": the weekly grid of the half-days a doctor takes appointment slots in. A tap on
// a half-day chooses it (its code, "3_2" for Wednesday afternoon, lands in the caller's
// list at once) or clears it; the save button and the back arrow both just leave.

#include <memory>

#include "Clinic/WeekGrid.h"
#include "Tool/BasicViewController.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegateFlowLayout.h"

namespace ui {
class CollectionView;
}

class ReservationPlusTimeViewController : public BasicViewController,
                                          public ui::CollectionViewDataSource,
                                          public ui::CollectionViewDelegateFlowLayout {
 public:
  // The caller's list of 32 texts, edited in place.
  const WeekGrid::Texts& dateArray() const { return dateArray_; }
  void setDateArray(WeekGrid::Texts texts) { dateArray_ = std::move(texts); }
  std::shared_ptr<ui::CollectionView> timeCollectionView() const { return timeCollectionView_; }

  // The code of the half-day at grid position `index`: "w_h".
  static std::string halfDayCode(int index);

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  // The save button.
  void RightDown();

  int numberOfItemsInSection(ui::CollectionView& view, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                 const ui::IndexPath& path) override;
  std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView& view, ui::CollectionViewFlowLayout& layout,
                                                 const ui::IndexPath& path) override;
  void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) override;

 private:
  WeekGrid::Texts dateArray_ = WeekGrid::emptyTexts();
  std::shared_ptr<ui::CollectionView> timeCollectionView_;
};
