/*
 * Adds a light grey background to the shared grid cell and keeps it the size of the cell.
 */
#include "Clinic/TimeCollectionViewCell.h"

#include "ui/ImageView.h"

TimeCollectionViewCell::TimeCollectionViewCell(ui::Rect frame) : TimeGridCell(frame) {
  backImageView_ = ui::ImageView::create();
  backImageView_->setBackgroundColor(ui::Color::rgb255(245, 245, 245));
  // The base constructor has already added the text and grid lines; index 0 puts the background
  // beneath them, where addSubview would cover them.
  contentView()->insertSubview(backImageView_, 0);
}

void TimeCollectionViewCell::layoutSubviews() {
  TimeGridCell::layoutSubviews();
  backImageView_->setFrame(contentView()->bounds());
}
