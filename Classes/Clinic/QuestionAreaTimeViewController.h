#pragma once
// "接电话时间": the weekly grid of the hours the doctor answers the phone for the family
// doctor, days against the three periods. A period opens the range picker; a saved range
// lands in the caller's list at once. The save button leaves only with four days or more.

#include <memory>

#include "Clinic/WeekGrid.h"
#include "Tool/BasicViewController.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegateFlowLayout.h"

namespace ui {
class CollectionView;
}

class QuestionAreaTimeViewController : public BasicViewController,
                                       public ui::CollectionViewDataSource,
                                       public ui::CollectionViewDelegateFlowLayout {
 public:
  // The caller's list of 32 texts, edited in place.
  const WeekGrid::Texts& dateArray() const { return dateArray_; }
  void setDateArray(WeekGrid::Texts texts) { dateArray_ = std::move(texts); }
  std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_; }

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
  static constexpr int kLeastDays = 4;

  WeekGrid::Texts dateArray_ = WeekGrid::emptyTexts();
  std::shared_ptr<ui::CollectionView> collectionView_;
};
