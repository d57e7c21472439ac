/*
 * Builds a list row from three subviews and lays them out by hand. The constructor creates the
 * labels and the arrow, adds them to the content view and lays them out once; later layout passes
 * repeat the arithmetic from the content view's current bounds. The name and the arrow have fixed
 * widths, and the value takes what is left between them.
 */
#include "Tool/SettingTableViewCell.h"

#include <algorithm>
#include <utility>

#include "Tool/UIColorExtension.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {
constexpr double kMargin = 15;
constexpr double kArrowWidth = 8;
constexpr double kArrowHeight = 13;
constexpr double kValueGap = 10;
constexpr double kNameWidth = 120;
}  // namespace

std::shared_ptr<SettingTableViewCell> SettingTableViewCell::create() { return std::make_shared<SettingTableViewCell>(); }

SettingTableViewCell::SettingTableViewCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  nameLabel_ = ui::Label::create();
  nameLabel_->setFont(ui::Font::systemFont(15));
  nameLabel_->setTextColor(UIColorExtension::colorWithHexString("#333333").value_or(ui::Color::blackColor()));
  userIdLabel_ = ui::Label::create();
  userIdLabel_->setFont(ui::Font::systemFont(14));
  userIdLabel_->setTextColor(UIColorExtension::colorWithHexString("#999999").value_or(ui::Color::grayColor()));
  userIdLabel_->setTextAlignment(ui::TextAlignment::Right);
  ismoreImageView_ = ui::ImageView::create(ui::Image::named(kArrowImage));
  contentView()->addSubview(nameLabel_);
  contentView()->addSubview(userIdLabel_);
  contentView()->addSubview(ismoreImageView_);
  // Must come after all three subviews exist, because layoutSubviews uses them unchecked.
  layoutSubviews();
}

void SettingTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  ui::Rect area = contentView()->bounds();
  double arrowLeft = area.width() - kMargin - kArrowWidth;
  ismoreImageView_->setFrame({arrowLeft, (area.height() - kArrowHeight) / 2, kArrowWidth, kArrowHeight});
  nameLabel_->setFrame({kMargin, 0, kNameWidth, area.height()});
  double valueLeft = kMargin + kNameWidth + kValueGap;
  // With a content view 320 wide the arrow starts at 320 - 15 - 8 = 297 and the value at 15 + 120
  // + 10 = 145, so the value is 297 - 10 - 145 = 142 wide. Below a width of 178 the difference
  // turns negative and max holds it at 0.
  userIdLabel_->setFrame({valueLeft, 0, std::max(0.0, arrowLeft - kValueGap - valueLeft), area.height()});
}
