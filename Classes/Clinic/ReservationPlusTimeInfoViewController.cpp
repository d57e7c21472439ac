#include "Clinic/ReservationPlusTimeInfoViewController.h"

#include "Clinic/ReservationCollectionTimeInfoCollectionViewCell.h"
#include "Clinic/TimeCollectionViewCell.h"
#include "Clinic/WeekGrid.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

void ReservationPlusTimeInfoViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<ReservationPlusTimeInfoViewController>();
  auto layout = ui::CollectionViewFlowLayout::create();
  layout->setMinimumLineSpacing(0);
  layout->setMinimumInteritemSpacing(0);
  timeCollectionView_ = ui::CollectionView::create(view()->bounds(), layout);
  timeCollectionView_->setBackgroundColor(ui::Color::whiteColor());
  timeCollectionView_->registerClass<TimeCollectionViewCell>(TimeCollectionViewCell::kReuseIdentifier);
  timeCollectionView_->registerClass<ReservationCollectionTimeInfoCollectionViewCell>(
      ReservationCollectionTimeInfoCollectionViewCell::kReuseIdentifier);
  timeCollectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
  timeCollectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
  view()->addSubview(timeCollectionView_);
}

void ReservationPlusTimeInfoViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (timeCollectionView_) timeCollectionView_->setFrame(view()->bounds());
}

int ReservationPlusTimeInfoViewController::numberOfItemsInSection(ui::CollectionView&, int) {
  return WeekGrid::kCount;
}

std::shared_ptr<ui::CollectionViewCell> ReservationPlusTimeInfoViewController::cellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& path) {
  const int index = path.item();
  if (!WeekGrid::isHalfDay(index)) {
    auto cell = std::dynamic_pointer_cast<TimeCollectionViewCell>(
        view.dequeueReusableCell(TimeCollectionViewCell::kReuseIdentifier, path));
    cell->timeLabel()->setText(WeekGrid::heading(index));
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<ReservationCollectionTimeInfoCollectionViewCell>(
      view.dequeueReusableCell(ReservationCollectionTimeInfoCollectionViewCell::kReuseIdentifier, path));
  cell->setAccessibilityLabel(WeekGrid::halfDayName(index));
  // A reused cell starts from the label of a new one.
  cell->reservationLabel()->setText("");
  if (static_cast<std::size_t>(index) < timeArray_->size())
    cell->loadReservationData(timeArray_->at(static_cast<std::size_t>(index)));
  return cell;
}

std::optional<ui::Size> ReservationPlusTimeInfoViewController::sizeForItemAtIndexPath(ui::CollectionView&,
                                                                                      ui::CollectionViewFlowLayout&,
                                                                                      const ui::IndexPath& path) {
  return WeekGrid::itemSize(path.item(), ui::Screen::main().bounds().size);
}
