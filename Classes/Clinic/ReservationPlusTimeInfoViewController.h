#pragma once
// "可预约门诊时间", read only: the weekly grid of the doctor's stored clinic half-days, each
// with its clinic type. Taps do nothing.

#include <memory>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegateFlowLayout.h"

namespace ui {
class CollectionView;
}

class ReservationPlusTimeInfoViewController : public BasicViewController,
                                              public ui::CollectionViewDataSource,
                                              public ui::CollectionViewDelegateFlowLayout {
 public:
  // The overview's grid of 32 entries, shared with it.
  using TimeArray = std::shared_ptr<std::vector<std::string>>;

  const TimeArray& timeArray() const { return timeArray_; }
  void setTimeArray(TimeArray times) { timeArray_ = std::move(times); }
  std::shared_ptr<ui::CollectionView> timeCollectionView() const { return timeCollectionView_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfItemsInSection(ui::CollectionView& view, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                 const ui::IndexPath& path) override;
  std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView& view, ui::CollectionViewFlowLayout& layout,
                                                 const ui::IndexPath& path) override;

 private:
  TimeArray timeArray_ = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<ui::CollectionView> timeCollectionView_;
};
