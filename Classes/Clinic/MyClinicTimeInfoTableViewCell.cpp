/*
 * Sets a day's name in a column of fixed width and its slots in the space that remains. The
 * constructor makes the labels without frames; layoutSubviews places them from the content view's
 * current bounds.
 */
#include "Clinic/MyClinicTimeInfoTableViewCell.h"

#include "ui/Label.h"

namespace {

constexpr double kMargin = 15;
constexpr double kWeekWidth = 70;

}  // namespace

MyClinicTimeInfoTableViewCell::MyClinicTimeInfoTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  weekLabel_ = ui::Label::create();
  weekLabel_->setFont(ui::Font::systemFont(15));
  timeLabel_ = ui::Label::create();
  timeLabel_->setFont(ui::Font::systemFont(14));
  timeLabel_->setTextColor(ui::Color::rgb255(102, 102, 102));
  contentView()->addSubview(weekLabel_);
  contentView()->addSubview(timeLabel_);
}

void MyClinicTimeInfoTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  weekLabel_->setFrame({kMargin, 0, kWeekWidth, bounds.height()});
  const double left = kMargin + kWeekWidth;
  // The margin is kept on the right too: with 375 points, left is 85 and the slots get 375 - 85 -
  // 15 = 275.
  timeLabel_->setFrame({left, 0, bounds.width() - left - kMargin, bounds.height()});
}
