/*
 * Builds the text and the two grey edge lines of a grid cell and fits them to its size. Drawing
 * just the right and bottom edges keeps neighbouring cells from doubling the line between them.
 */
#include "Clinic/TimeGridCell.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

TimeGridCell::TimeGridCell(ui::Rect frame) : ui::CollectionViewCell(frame) {
  timeLabel_ = ui::Label::create();
  timeLabel_->setTextAlignment(ui::TextAlignment::Center);
  timeLabel_->setFont(ui::Font::systemFont(12));
  // Zero lifts the line limit, so a long text wraps inside the narrow cell.
  timeLabel_->setNumberOfLines(0);
  rightImageView_ = ui::ImageView::create();
  bottomImageView_ = ui::ImageView::create();
  for (const auto& line : {rightImageView_, bottomImageView_}) line->setBackgroundColor(ui::Color::rgb255(220, 220, 220));
  contentView()->addSubview(timeLabel_);
  contentView()->addSubview(rightImageView_);
  contentView()->addSubview(bottomImageView_);
}

void TimeGridCell::layoutSubviews() {
  ui::CollectionViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  timeLabel_->setFrame(bounds);
  // Inset by its own thickness to stay inside the cell: at a width of 93 the line covers 92 to 93.
  rightImageView_->setFrame({bounds.width() - 1, 0, 1, bounds.height()});
  bottomImageView_->setFrame({0, bounds.height() - 1, bounds.width(), 1});
}
