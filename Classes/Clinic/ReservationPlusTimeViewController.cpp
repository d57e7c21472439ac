#include "Clinic/ReservationPlusTimeViewController.h"

#include "Clinic/ClinicTexts.h"
#include "Clinic/ReservationPlusTimeCollectionViewCell.h"
#include "Clinic/TimeCollectionViewCell.h"
#include "Questions/QuestionScreens.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

std::string ReservationPlusTimeViewController::halfDayCode(int index) {
  return std::to_string(index / WeekGrid::kColumns) + "_" + std::to_string(index % WeekGrid::kColumns);
}

void ReservationPlusTimeViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(ClinicTexts::Apply::kGridTitle);
  auto self = selfAs<ReservationPlusTimeViewController>();
  auto save = QuestionScreens::barPictureButton(ClinicTexts::Times::kSaveImage);
  save->addTarget(self, &ReservationPlusTimeViewController::RightDown, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(save));

  auto layout = ui::CollectionViewFlowLayout::create();
  layout->setMinimumLineSpacing(0);
  layout->setMinimumInteritemSpacing(0);
  timeCollectionView_ = ui::CollectionView::create(view()->bounds(), layout);
  timeCollectionView_->setBackgroundColor(ui::Color::whiteColor());
  timeCollectionView_->registerClass<TimeCollectionViewCell>(TimeCollectionViewCell::kReuseIdentifier);
  timeCollectionView_->registerClass<ReservationPlusTimeCollectionViewCell>(
      ReservationPlusTimeCollectionViewCell::kReuseIdentifier);
  timeCollectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
  timeCollectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
  view()->addSubview(timeCollectionView_);
}

void ReservationPlusTimeViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (timeCollectionView_) timeCollectionView_->setFrame(view()->bounds());
}

void ReservationPlusTimeViewController::RightDown() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

int ReservationPlusTimeViewController::numberOfItemsInSection(ui::CollectionView&, int) { return WeekGrid::kCount; }

std::shared_ptr<ui::CollectionViewCell> ReservationPlusTimeViewController::cellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& path) {
  const int index = path.item();
  if (!WeekGrid::isHalfDay(index)) {
    auto cell = std::dynamic_pointer_cast<TimeCollectionViewCell>(
        view.dequeueReusableCell(TimeCollectionViewCell::kReuseIdentifier, path));
    cell->timeLabel()->setText(WeekGrid::heading(index));
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<ReservationPlusTimeCollectionViewCell>(
      view.dequeueReusableCell(ReservationPlusTimeCollectionViewCell::kReuseIdentifier, path));
  cell->setAccessibilityLabel(WeekGrid::halfDayName(index));
  cell->stateImageView()->setHidden(dateArray_->at(static_cast<std::size_t>(index)).empty());
  return cell;
}

std::optional<ui::Size> ReservationPlusTimeViewController::sizeForItemAtIndexPath(ui::CollectionView&,
                                                                                  ui::CollectionViewFlowLayout&,
                                                                                  const ui::IndexPath& path) {
  return WeekGrid::itemSize(path.item(), ui::Screen::main().bounds().size);
}

void ReservationPlusTimeViewController::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) {
  const int index = path.item();
  if (!WeekGrid::isHalfDay(index)) return;
  std::string& entry = dateArray_->at(static_cast<std::size_t>(index));
  entry = entry.empty() ? halfDayCode(index) : std::string();
  view.reloadData();
}
