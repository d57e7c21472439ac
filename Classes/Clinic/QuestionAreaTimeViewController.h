#pragma once
// "接电话时间": the weekly grid of the hours the doctor answers the phone for the family
// doctor, days against the three periods. A period opens the range picker; a saved range
// lands in the caller's list at once. The save button leaves only with four days or more.

#include <memory>

#include "Clinic/WeekGrid.h"
#include "Clinic/WeekGridViewController.h"

class QuestionAreaTimeViewController : public WeekGridViewController {
 public:
  // The caller's list of 32 texts, edited in place.
  const WeekGrid::Texts& dateArray() const { return dateArray_; }
  void setDateArray(WeekGrid::Texts texts) { dateArray_ = std::move(texts); }
  std::shared_ptr<ui::CollectionView> collectionView() const { return timeCollectionView(); }

  void viewDidLoad() override;
  void RightDown() override;

 protected:
  void registerHalfDayCell(ui::CollectionView& view) override;
  std::shared_ptr<ui::CollectionViewCell> halfDayCell(ui::CollectionView& view, const ui::IndexPath& path,
                                                      int index) override;
  void didSelectHalfDay(ui::CollectionView& view, const ui::IndexPath& path, int index) override;

 private:
  static constexpr int kLeastDays = 4;

  WeekGrid::Texts dateArray_ = WeekGrid::emptyTexts();
};
