/*
 * Lays out an option row with its text on the left and a check mark on the right. The cell does
 * not decide whether it is chosen: the list filling it sets the text and shows or hides the mark.
 */
#include "Clinic/SureReservationTableViewCell.h"

#include "Clinic/ClinicTexts.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

constexpr double kMargin = 15;
constexpr double kCheckSide = 20;

}  // namespace

// Lets a subclass register under its own reuse identifier while keeping this layout.
SureReservationTableViewCell::SureReservationTableViewCell(const char* reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {
  contentLabel_ = ui::Label::create();
  contentLabel_->setFont(ui::Font::systemFont(15));
  selectedImageView_ = ui::ImageView::create(ui::Image::named(ClinicTexts::Apply::kCheckImage));
  // Unchosen until the list says otherwise.
  selectedImageView_->setHidden(true);
  contentView()->addSubview(contentLabel_);
  contentView()->addSubview(selectedImageView_);
}

void SureReservationTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  // The three margins are left of the text, between text and mark, and right of the mark. At a
  // width of 375 the text is 375 - 45 - 20 = 310 wide and ends at 325; the mark starts at 340.
  contentLabel_->setFrame({kMargin, 0, bounds.width() - 3 * kMargin - kCheckSide, bounds.height()});
  selectedImageView_->setFrame(
      {bounds.width() - kMargin - kCheckSide, (bounds.height() - kCheckSide) / 2, kCheckSide, kCheckSide});
}
