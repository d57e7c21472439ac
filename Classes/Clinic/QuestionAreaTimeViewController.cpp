/*
 * Shows the answering hours kept in a list shared with the caller and opens a range picker for a
 * tapped period. The picker's callback writes straight into that list and then refreshes the grid
 * if it still exists. Saving therefore copies nothing; it only checks the number of chosen days
 * before leaving.
 */
#include "Clinic/QuestionAreaTimeViewController.h"

#include "Clinic/ClinicTexts.h"
#include "Clinic/SelectTimeViewController.h"
#include "Clinic/TimeSelectedCollectionViewCell.h"
#include "Tool/ScreenMessage.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

namespace timesTexts = ClinicTexts::Times;

}  // namespace

void QuestionAreaTimeViewController::viewDidLoad() {
  WeekGridViewController::viewDidLoad();
  setTitle(timesTexts::kGridTitle);
  addSaveButton();
}

// Three chosen days show the message and stay, four leave. A refusal undoes nothing, as the ranges
// are already in the list.
void QuestionAreaTimeViewController::RightDown() {
  if (WeekGrid::chosenDays(*dateArray_) < kLeastDays) {
    ScreenMessage::showMessage(timesTexts::kTooFewDays);
    return;
  }
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void QuestionAreaTimeViewController::registerHalfDayCell(ui::CollectionView& view) {
  view.registerClass<TimeSelectedCollectionViewCell>(TimeSelectedCollectionViewCell::kReuseIdentifier);
}

std::shared_ptr<ui::CollectionViewCell> QuestionAreaTimeViewController::halfDayCell(ui::CollectionView& view,
                                                                                    const ui::IndexPath& path,
                                                                                    int index) {
  auto cell = std::dynamic_pointer_cast<TimeSelectedCollectionViewCell>(
      view.dequeueReusableCell(TimeSelectedCollectionViewCell::kReuseIdentifier, path));
  // Set even when the entry is empty, so a reused cell loses its earlier text.
  cell->timeLabel()->setText(dateArray_->at(static_cast<std::size_t>(index)));
  return cell;
}

void QuestionAreaTimeViewController::didSelectHalfDay(ui::CollectionView& view, const ui::IndexPath& path,
                                                      int index) {
  view.deselectItemAtIndexPath(path, false);
  auto picker = AllocDeallocViewController::create<SelectTimeViewController>();
  // The picker's types count from 0 here, so column 1, the first after the day headings, becomes
  // type 0.
  picker->setType(index % WeekGrid::kColumns - 1);
  picker->setTime(dateArray_->at(static_cast<std::size_t>(index)));
  std::weak_ptr<QuestionAreaTimeViewController> weak = weakSelf<QuestionAreaTimeViewController>();
  // The callback holds the list itself but the page only weakly: a range is stored even when the
  // page is gone, and it goes to the list that was in use at the tap.
  const WeekGrid::Texts texts = dateArray_;
  picker->setBackStr([weak, texts, index](const std::string& range) {
    texts->at(static_cast<std::size_t>(index)) = range;
    if (auto grid = weak.lock(); grid && grid->timeCollectionView()) grid->timeCollectionView()->reloadData();
  });
  if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
}
