/*
 * Lays out a row with a label on the left and a square picture on the right; their text and
 * picture are set from outside through the accessors.
 */
#include "Clinic/SetPriceHeadTableViewCell.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

constexpr double kMargin = 15;
constexpr double kArrowSide = 16;

}  // namespace

SetPriceHeadTableViewCell::SetPriceHeadTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  headLabel_ = ui::Label::create();
  headLabel_->setFont(ui::Font::systemFont(16));
  stateImageView_ = ui::ImageView::create();
  contentView()->addSubview(headLabel_);
  contentView()->addSubview(stateImageView_);
}

void SetPriceHeadTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  // Three margins: before the label, between label and arrow, and after the arrow. In a row 320 by
  // 44 the label spans 15 to 274 and the arrow 289 to 305, 14 from the top.
  headLabel_->setFrame({kMargin, 0, bounds.width() - 3 * kMargin - kArrowSide, bounds.height()});
  stateImageView_->setFrame(
      {bounds.width() - kMargin - kArrowSide, (bounds.height() - kArrowSide) / 2, kArrowSide, kArrowSide});
}
