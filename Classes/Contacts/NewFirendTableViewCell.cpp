/*
 * Lays out a table row once, in the constructor, with a picture, a fixed title and an empty number
 * label at the right that others fill through the accessor.
 */
#include "Contacts/NewFirendTableViewCell.h"

#include "Contacts/ContactsTexts.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

std::shared_ptr<NewFirendTableViewCell> NewFirendTableViewCell::create() {
  return std::make_shared<NewFirendTableViewCell>();
}

NewFirendTableViewCell::NewFirendTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  const double width = ui::Screen::main().bounds().width();
  auto picture = ui::ImageView::create({10, 5, 40, 40});
  picture->setImage(ui::Image::named(kImage));
  contentView()->addSubview(picture);
  auto name = ui::Label::create({60, 15, 120, 20});
  name->setFont(ui::Font::systemFont(16));
  name->setTextColor(ui::Color::rgb255(51, 51, 51));
  name->setText(ContactsTexts::NameCard::kNewFriends);
  contentView()->addSubview(name);
  // Placed from the screen's width, not the cell's own: on a 320-point screen the label spans 250
  // to 290, leaving 30 points free at the right.
  friendNumberLabel_ = ui::Label::create({width - 70, 10, 40, 30});
  friendNumberLabel_->setFont(ui::Font::systemFont(15));
  friendNumberLabel_->setTextAlignment(ui::TextAlignment::Right);
  contentView()->addSubview(friendNumberLabel_);
}
