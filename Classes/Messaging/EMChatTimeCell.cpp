/*
 * Sets up a table cell for the chat's time rows once, in the constructor, so that a reused row
 * needs only a new text.
 */
#include "Messaging/EMChatTimeCell.h"

#include "ui/Label.h"

EMChatTimeCell::EMChatTimeCell(Style style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
  setBackgroundColor(ui::Color::clearColor());
  auto label = textLabel();
  label->setBackgroundColor(ui::Color::clearColor());
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setFont(ui::Font::systemFont(14));
  label->setTextColor(ui::Color::grayColor());
  setSelectionStyle(SelectionStyle::None);
}
