/*
 * Adds a centred check mark to the shared grid cell. The mark starts hidden, and
 * ReservationPlusTimeViewController::halfDayCell shows or hides it whenever it hands out a cell.
 */
#include "Clinic/ReservationPlusTimeCollectionViewCell.h"

#include "Clinic/ClinicTexts.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

namespace {

constexpr double kCheckSide = 20;

}  // namespace

ReservationPlusTimeCollectionViewCell::ReservationPlusTimeCollectionViewCell(ui::Rect frame) : TimeGridCell(frame) {
  stateImageView_ = ui::ImageView::create(ui::Image::named(ClinicTexts::Apply::kCheckImage));
  stateImageView_->setHidden(true);
  contentView()->addSubview(stateImageView_);
}

void ReservationPlusTimeCollectionViewCell::layoutSubviews() {
  TimeGridCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  // In a cell of 80 by 50 points the mark sits at 30, 15.
  stateImageView_->setFrame(
      {(bounds.width() - kCheckSide) / 2, (bounds.height() - kCheckSide) / 2, kCheckSide, kCheckSide});
}
