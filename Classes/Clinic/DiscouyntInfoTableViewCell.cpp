/*
 * Lays out a table row as a fixed-width name on the left and a right-aligned value in the
 * remaining width; the constructor makes both labels, and each layout pass places them from the
 * content view's size.
 */
#include "Clinic/DiscouyntInfoTableViewCell.h"

#include <algorithm>

#include "Tool/UIColorExtension.h"
#include "ui/Label.h"

namespace {

constexpr double kMargin = 15;
constexpr double kNameWidth = 100;

}  // namespace

DiscouyntInfoTableViewCell::DiscouyntInfoTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  nameLabel_ = ui::Label::create();
  nameLabel_->setFont(ui::Font::systemFont(15));
  nameLabel_->setTextColor(UIColorExtension::colorWithHexString("#333333").value_or(ui::Color::blackColor()));
  detailLabel_ = ui::Label::create();
  detailLabel_->setFont(ui::Font::systemFont(15));
  detailLabel_->setTextColor(UIColorExtension::colorWithHexString("#999999").value_or(ui::Color::grayColor()));
  detailLabel_->setTextAlignment(ui::TextAlignment::Right);
  contentView()->addSubview(nameLabel_);
  contentView()->addSubview(detailLabel_);
  layoutSubviews();
}

void DiscouyntInfoTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect area = contentView()->bounds();
  nameLabel_->setFrame({kMargin, 0, kNameWidth, area.height()});
  const double valueLeft = kMargin + kNameWidth;
  // At a width of 320 the value starts at 115 and is 190 wide, leaving 15 free; below 130 the
  // width stays 0 instead of going negative.
  detailLabel_->setFrame({valueLeft, 0, std::max(0.0, area.width() - kMargin - valueLeft), area.height()});
}
