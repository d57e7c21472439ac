/*
 * Draws one centred text that fills the cell, with colours that follow the chosen flag.
 */
#include "Clinic/ChatPlusCollectionViewCell.h"

#include "ui/Label.h"

ChatPlusCollectionViewCell::ChatPlusCollectionViewCell(ui::Rect frame) : ui::CollectionViewCell(frame) {
  label_ = ui::Label::create();
  label_->setTextAlignment(ui::TextAlignment::Center);
  label_->setFont(ui::Font::systemFont(15));
  contentView()->addSubview(label_);
}

void ChatPlusCollectionViewCell::show(const std::string& text, bool chosen) {
  label_->setText(text);
  // Both colours are set for either value of the flag, since a reused cell still carries those of
  // its last entry.
  setBackgroundColor(chosen ? ui::Color::rgba(255 / 255.0, 161 / 255.0, 71 / 255.0, 1) : ui::Color::whiteColor());
  label_->setTextColor(chosen ? ui::Color::whiteColor() : ui::Color::rgba(102 / 255.0, 102 / 255.0, 102 / 255.0, 1));
}

void ChatPlusCollectionViewCell::layoutSubviews() {
  ui::CollectionViewCell::layoutSubviews();
  label_->setFrame(contentView()->bounds());
}
