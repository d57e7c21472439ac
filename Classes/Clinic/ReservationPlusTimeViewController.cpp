/*
 * Lets the doctor mark half-days on the weekly grid. Each tap writes straight into the entry of
 * dateArray_ at that position, where an empty text means not chosen, and the cells are then drawn
 * again from it.
 */
#include "Clinic/ReservationPlusTimeViewController.h"

#include "Clinic/ClinicTexts.h"
#include "Clinic/ReservationPlusTimeCollectionViewCell.h"
#include "ui/CollectionView.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"

// Index 9 gives 9 / 4 = 2 and 9 % 4 = 1, so "2_1": the day, then the half-day, both counted from
// 0.
std::string ReservationPlusTimeViewController::halfDayCode(int index) {
  return std::to_string(index / WeekGrid::kColumns) + "_" + std::to_string(index % WeekGrid::kColumns);
}

void ReservationPlusTimeViewController::viewDidLoad() {
  WeekGridViewController::viewDidLoad();
  setTitle(ClinicTexts::Apply::kGridTitle);
  addSaveButton();
}

void ReservationPlusTimeViewController::RightDown() {
  // Nothing is stored here, because the taps have already changed dateArray_; the page only
  // closes.
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ReservationPlusTimeViewController::registerHalfDayCell(ui::CollectionView& view) {
  view.registerClass<ReservationPlusTimeCollectionViewCell>(ReservationPlusTimeCollectionViewCell::kReuseIdentifier);
}

std::shared_ptr<ui::CollectionViewCell> ReservationPlusTimeViewController::halfDayCell(ui::CollectionView& view,
                                                                                       const ui::IndexPath& path,
                                                                                       int index) {
  auto cell = std::dynamic_pointer_cast<ReservationPlusTimeCollectionViewCell>(
      view.dequeueReusableCell(ReservationPlusTimeCollectionViewCell::kReuseIdentifier, path));
  // Set both ways on every call, or a reused cell could show the mark of another half-day.
  cell->stateImageView()->setHidden(dateArray_->at(static_cast<std::size_t>(index)).empty());
  return cell;
}

void ReservationPlusTimeViewController::didSelectHalfDay(ui::CollectionView& view, const ui::IndexPath&, int index) {
  std::string& entry = dateArray_->at(static_cast<std::size_t>(index));
  // A second tap on the same half-day empties its entry again, which takes the choice back.
  entry = entry.empty() ? halfDayCode(index) : std::string();
  view.reloadData();
}
