#include "Clinic/QuestionAreaTimeViewController.h"

#include "Clinic/ClinicTexts.h"
#include "Clinic/SelectTimeViewController.h"
#include "Clinic/TimeCollectionViewCell.h"
#include "Clinic/TimeSelectedCollectionViewCell.h"
#include "Questions/QuestionScreens.h"
#include "Tool/ScreenMessage.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

namespace texts = ClinicTexts::Times;

}  // namespace

void QuestionAreaTimeViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(texts::kGridTitle);
  auto self = selfAs<QuestionAreaTimeViewController>();
  auto save = QuestionScreens::barPictureButton(texts::kSaveImage);
  save->addTarget(self, &QuestionAreaTimeViewController::RightDown, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(save));

  auto layout = ui::CollectionViewFlowLayout::create();
  layout->setMinimumLineSpacing(0);
  layout->setMinimumInteritemSpacing(0);
  collectionView_ = ui::CollectionView::create(view()->bounds(), layout);
  collectionView_->setBackgroundColor(ui::Color::whiteColor());
  collectionView_->registerClass<TimeCollectionViewCell>(TimeCollectionViewCell::kReuseIdentifier);
  collectionView_->registerClass<TimeSelectedCollectionViewCell>(TimeSelectedCollectionViewCell::kReuseIdentifier);
  collectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
  collectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
  view()->addSubview(collectionView_);
}

void QuestionAreaTimeViewController::RightDown() {
  if (WeekGrid::chosenDays(*dateArray_) < kLeastDays) {
    ScreenMessage::showMessage(texts::kTooFewDays);
    return;
  }
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

int QuestionAreaTimeViewController::numberOfItemsInSection(ui::CollectionView&, int) { return WeekGrid::kCount; }

std::shared_ptr<ui::CollectionViewCell> QuestionAreaTimeViewController::cellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& path) {
  const int index = path.item();
  if (!WeekGrid::isHalfDay(index)) {
    auto cell = std::dynamic_pointer_cast<TimeCollectionViewCell>(
        view.dequeueReusableCell(TimeCollectionViewCell::kReuseIdentifier, path));
    cell->timeLabel()->setText(WeekGrid::heading(index));
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<TimeSelectedCollectionViewCell>(
      view.dequeueReusableCell(TimeSelectedCollectionViewCell::kReuseIdentifier, path));
  cell->setAccessibilityLabel(WeekGrid::halfDayName(index));
  cell->timeLabel()->setText(dateArray_->at(static_cast<std::size_t>(index)));
  return cell;
}

std::optional<ui::Size> QuestionAreaTimeViewController::sizeForItemAtIndexPath(ui::CollectionView&,
                                                                               ui::CollectionViewFlowLayout&,
                                                                               const ui::IndexPath& path) {
  return WeekGrid::itemSize(path.item(), ui::Screen::main().bounds().size);
}

void QuestionAreaTimeViewController::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) {
  const int index = path.item();
  if (!WeekGrid::isHalfDay(index)) return;
  view.deselectItemAtIndexPath(path, false);
  auto picker = AllocDeallocViewController::create<SelectTimeViewController>();
  picker->setType(index % WeekGrid::kColumns - 1);
  picker->setTime(dateArray_->at(static_cast<std::size_t>(index)));
  std::weak_ptr<QuestionAreaTimeViewController> weak = weakSelf<QuestionAreaTimeViewController>();
  const WeekGrid::Texts texts = dateArray_;
  picker->setBackStr([weak, texts, index](const std::string& range) {
    texts->at(static_cast<std::size_t>(index)) = range;
    if (auto grid = weak.lock(); grid && grid->collectionView_) grid->collectionView_->reloadData();
  });
  if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
}

void QuestionAreaTimeViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (collectionView_) collectionView_->setFrame(view()->bounds());
}
