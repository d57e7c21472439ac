#pragma once
// One notice of the message assistant: its title with the time at the right, and its
// text below with 7 points between lines. The cell takes the height its text needs
// (112 points at least) when it is given a notice.

#include <memory>
#include <string>

#include "Messaging/MessageAssistantModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
}

class MessageAssitantInfoTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "MessageAssitantInfoTableViewCell";
  static constexpr double kMinimumHeight = 112;

  MessageAssitantInfoTableViewCell(Style style = Style::Default, std::string reuseIdentifier = kReuseIdentifier);

  std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_; }
  std::shared_ptr<ui::Label> timeLabel() const { return timeLabel_; }
  std::shared_ptr<ui::Label> contentLabel() const { return contentLabel_; }

  // Shows the notice and sets the cell's height from its text.
  void loadData(const MessageAssistantModel& notice);
  // The height a notice's text gives its cell: the text measured in the screen's width less
  // 44 points, plus 82; 112 for a text up to 35 points high.
  static double heightForContent(const std::string& content);

 private:
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> timeLabel_;
  std::shared_ptr<ui::Label> contentLabel_;
};
