/*
 * Supplies the cells of the read-only weekly grid, each filled from the entry of the shared array
 * at its position.
 */
#include "Clinic/ReservationPlusTimeInfoViewController.h"

#include "Clinic/ReservationCollectionTimeInfoCollectionViewCell.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"

void ReservationPlusTimeInfoViewController::registerHalfDayCell(ui::CollectionView& view) {
  view.registerClass<ReservationCollectionTimeInfoCollectionViewCell>(
      ReservationCollectionTimeInfoCollectionViewCell::kReuseIdentifier);
}

std::shared_ptr<ui::CollectionViewCell> ReservationPlusTimeInfoViewController::halfDayCell(ui::CollectionView& view,
                                                                                           const ui::IndexPath& path,
                                                                                           int index) {
  // The result is used without a null check, so registerHalfDayCell must have registered this same
  // class under this identifier first.
  auto cell = std::dynamic_pointer_cast<ReservationCollectionTimeInfoCollectionViewCell>(
      view.dequeueReusableCell(ReservationCollectionTimeInfoCollectionViewCell::kReuseIdentifier, path));
  // A reused cell starts from the label of a new one.
  cell->reservationLabel()->setText("");
  // The array is empty until setTimeArray is called, and a shorter one is allowed: positions past
  // its end keep the blank label.
  if (static_cast<std::size_t>(index) < timeArray_->size())
    cell->loadReservationData(timeArray_->at(static_cast<std::size_t>(index)));
  return cell;
}
