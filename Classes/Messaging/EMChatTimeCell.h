#pragma once
// A time row of the chat: the time text centred in grey between the messages.

#include <memory>
#include <string>

#include "ui/TableViewCell.h"

class EMChatTimeCell : public ui::TableViewCell {
 public:
  static constexpr double kHeight = 40;

  EMChatTimeCell(Style style, const std::string& reuseIdentifier);
};
