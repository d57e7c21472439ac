/*
 * Lays out a fixed row with a square picture on the left and a line of text beside it; the screen
 * that uses the cell fills in both.
 */
#include "Contacts/InviteFriendTableViewCell.h"

#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {
constexpr double kPictureSide = 30;
constexpr double kTextX = 55;
}  // namespace

InviteFriendTableViewCell::InviteFriendTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  const double width = ui::Screen::main().bounds().width();
  // Centred vertically: (45 - 30) / 2 leaves 7.5 points above and below.
  avatarImageView_ = ui::ImageView::create({15, (kRowHeight - kPictureSide) / 2, kPictureSide, kPictureSide});
  contentView()->addSubview(avatarImageView_);
  infoLabel_ = ui::Label::create({kTextX, 0, width - kTextX - 15, kRowHeight});
  infoLabel_->setFont(ui::Font::systemFont(16));
  contentView()->addSubview(infoLabel_);
}
