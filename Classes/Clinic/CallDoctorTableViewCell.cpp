/*
 * Builds a white card with three stacked labels on a clear row, fills them from an order and
 * places them at each layout. The labels are created once, so a reused cell only changes its
 * texts.
 */
#include "Clinic/CallDoctorTableViewCell.h"

#include "Clinic/ClinicTexts.h"
#include "ui/Label.h"

namespace {

namespace phoneOrdersTexts = ClinicTexts::PhoneOrders;

constexpr double kInset = 10;
constexpr double kMargin = 15;
constexpr double kLineHeight = 20;
constexpr double kLineStep = 35;

}  // namespace

CallDoctorTableViewCell::CallDoctorTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  setSelectionStyle(SelectionStyle::None);
  setBackgroundColor(ui::Color::clearColor());
  card_ = ui::View::create();
  card_->setBackgroundColor(ui::Color::whiteColor());
  contentView()->addSubview(card_);
  for (auto* label : {&orderNumberLabel_, &feeLabel_, &talkTimeLabel_}) {
    *label = ui::Label::create();
    (*label)->setFont(ui::Font::systemFont(14));
    (*label)->setTextColor(ui::Color::rgb255(102, 102, 102));
    card_->addSubview(*label);
  }
  // Must follow the loop, which gives all three labels the lighter grey.
  orderNumberLabel_->setTextColor(ui::Color::rgb255(51, 51, 51));
}

void CallDoctorTableViewCell::loadData(const CallDoctorListModel& model) {
  orderNumberLabel_->setText(phoneOrdersTexts::kOrderNumber + model.order_num);
  feeLabel_->setText(phoneOrdersTexts::kFee + model.fee);
  talkTimeLabel_->setText(phoneOrdersTexts::kTalkTime + model.talk_time);
}

void CallDoctorTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  // The card starts 10 below the row's top, which leaves the gap between cards. In a content view
  // 135 high it is 125 high, and its labels start at 15, 50 and 85, the last ending at 105.
  card_->setFrame({0, kInset, bounds.width(), bounds.height() - kInset});
  const double width = bounds.width() - 2 * kMargin;
  orderNumberLabel_->setFrame({kMargin, 15, width, kLineHeight});
  feeLabel_->setFrame({kMargin, 15 + kLineStep, width, kLineHeight});
  talkTimeLabel_->setFrame({kMargin, 15 + 2 * kLineStep, width, kLineHeight});
}
