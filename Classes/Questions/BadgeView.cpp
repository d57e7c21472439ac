/*
 * Draws a red disc with a white number centred on it; loadDate changes the number alone.
 */
#include "Questions/BadgeView.h"

#include <string>

#include "ui/ImageView.h"
#include "ui/Label.h"

std::shared_ptr<BadgeView> BadgeView::create(ui::Rect frame) { return std::make_shared<BadgeView>(frame); }

BadgeView::BadgeView(ui::Rect frame) : ui::View(frame) {
  redImageView_ = ui::ImageView::create({0, 0, kSide, kSide});
  redImageView_->setBackgroundColor(ui::Color::redColor());
  // Half the side as radius turns the 20-point square into a circle.
  redImageView_->setCornerRadius(kSide / 2);
  redImageView_->setClipsToBounds(true);
  addSubview(redImageView_);
  // Added after the disc, so the number lies on top of it.
  badgeLabel_ = ui::Label::create({0, 0, kSide, kSide});
  badgeLabel_->setFont(ui::Font::systemFont(kFontSize));
  badgeLabel_->setTextColor(ui::Color::whiteColor());
  badgeLabel_->setTextAlignment(ui::TextAlignment::Center);
  addSubview(badgeLabel_);
}

void BadgeView::loadDate(int number) { badgeLabel_->setText(std::to_string(number)); }
