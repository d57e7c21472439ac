/*
 * Builds a row with a round avatar and a name, then fills both from a FriendModel in loadData,
 * which may run again whenever the cell is reused.
 */
#include "Contacts/NameCardTableViewCell.h"

#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

const ui::Rect kAvatar{10, 5, 40, 40};
constexpr double kNameX = 60;
// Half the avatar's side of 40, which makes the square a circle once it is clipped.
constexpr double kAvatarRadius = 20;

}  // namespace

std::shared_ptr<NameCardTableViewCell> NameCardTableViewCell::create() { return std::make_shared<NameCardTableViewCell>(); }

NameCardTableViewCell::NameCardTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  headImageView_ = ui::ImageView::create(kAvatar);
  headImageView_->setCornerRadius(kAvatarRadius);
  headImageView_->setClipsToBounds(true);
  contentView()->addSubview(headImageView_);
  const double width = ui::Screen::main().bounds().width();
  // On a screen 320 wide the name gets 320 - 60 - 30 = 230 points.
  nameLabel_ = ui::Label::create({kNameX, 15, width - kNameX - 30, 20});
  nameLabel_->setFont(ui::Font::systemFont(16));
  nameLabel_->setTextColor(ui::Color::rgb255(51, 51, 51));
  contentView()->addSubview(nameLabel_);
}

void NameCardTableViewCell::loadData(const FriendModel& model) {
  // The loader belongs to the cell, so successive loads for a reused row go through the same one.
  loader_.setImageWithURL(headImageView_, model.avatarImageUrl, ui::Image::named(kPlaceholderImage));
  nameLabel_->setText(model.realname);
}
