/*
 * Draws an order as three lines of text on the left and a state picture on the right. The
 * constructor makes the views once, loadData refills them for each order, and layoutSubviews
 * places them from the current size of the content view.
 */
#include "Clinic/ReservationPlusTableViewCell.h"

#include "Clinic/ClinicTexts.h"
#include "Clinic/RowLabel.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

namespace ordersTexts = ClinicTexts::Orders;

constexpr double kMargin = 15;
constexpr double kLineHeight = 20;
constexpr double kStateSide = 50;

}  // namespace

ReservationPlusTableViewCell::ReservationPlusTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  setSelectionStyle(SelectionStyle::None);
  personLabel_ = RowLabel::create(15, ui::Color::rgb255(51, 51, 51));
  orderLabel_ = RowLabel::create(13, ui::Color::rgb255(102, 102, 102));
  timeLabel_ = RowLabel::create(13, ui::Color::rgb255(102, 102, 102));
  stateImageView_ = ui::ImageView::create();
  // The element type is spelled out because labels and an image view are different pointer types,
  // from which a plain braced list could not deduce a common one.
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{personLabel_, orderLabel_, timeLabel_,
                                                                          stateImageView_})
    contentView()->addSubview(view);
}

void ReservationPlusTableViewCell::loadData(const ReservationPlusListModel& model) {
  personLabel_->setText(model.name + " " + model.sex + " " + model.age);
  orderLabel_->setText(ordersTexts::kNumber + model.reservationId);
  timeLabel_->setText(ordersTexts::kTime + model.date + " " + model.week + " " + model.halfday);
  stateImageView_->setImage(ui::Image::named(model.stateImageUrl));
}

void ReservationPlusTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  // At 320 points wide this leaves 320 - 30 - 50 = 240 for the text, which ends at 255, just where
  // the picture begins.
  const double width = bounds.width() - 2 * kMargin - kStateSide;
  personLabel_->setFrame({kMargin, 12, width, kLineHeight});
  orderLabel_->setFrame({kMargin, 12 + 24, width, kLineHeight});
  // The lines start 24 points apart at 12, 36 and 60, so the last one ends at 80, inside the
  // 90-point row.
  timeLabel_->setFrame({kMargin, 12 + 48, width, kLineHeight});
  stateImageView_->setFrame({bounds.width() - kMargin - kStateSide, (bounds.height() - kStateSide) / 2, kStateSide,
                             kStateSide});
}
