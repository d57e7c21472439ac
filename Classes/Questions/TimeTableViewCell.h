#pragma once
// The time row of a question's conversation: the time text centred on a small pill as wide
// as the text.

#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class Label;
}

class TimeTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "TimeTableViewCell";
  static constexpr double kHeight = 30;

  TimeTableViewCell();

  void loadData(const std::string& text);
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> timeLabel_;
  // The pill's width: the text's and a margin.
  double labelWidth_ = 0;
};
