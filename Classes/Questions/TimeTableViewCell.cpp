/*
 * Draws a conversation's time as white text on a grey rounded label in the middle of the row.
 * loadData measures the text and keeps the width, and layoutSubviews centres a label of that
 * width.
 */
#include "Questions/TimeTableViewCell.h"

#include "ui/Label.h"
#include "ui/TextMeasure.h"

namespace {

constexpr double kFontSize = 14;
constexpr double kLabelHeight = 21;
constexpr double kPillMargin = 10;

}  // namespace

TimeTableViewCell::TimeTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  setSelectionStyle(SelectionStyle::None);
  setBackgroundColor(ui::Color::clearColor());
  timeLabel_ = ui::Label::create();
  timeLabel_->setFont(ui::Font::systemFont(kFontSize));
  timeLabel_->setTextAlignment(ui::TextAlignment::Center);
  timeLabel_->setTextColor(ui::Color::whiteColor());
  timeLabel_->setBackgroundColor(ui::Color::white(0.8));
  timeLabel_->setCornerRadius(4);
  timeLabel_->setClipsToBounds(true);
  contentView()->addSubview(timeLabel_);
}

void TimeTableViewCell::loadData(const std::string& text) {
  timeLabel_->setText(text);
  // The measuring font must stay the label's own, or the pill no longer fits its text.
  const ui::Rect box = ui::TextMeasure::boundingRect(text, {1000, kLabelHeight}, ui::UsesLineFragmentOrigin,
                                                     ui::Font::systemFont(kFontSize));
  labelWidth_ = box.width() + kPillMargin;
  // Run at once, since a reused cell of unchanged size may get no layout pass of its own.
  layoutSubviews();
}

void TimeTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect content = contentView()->bounds();
  // With content 320 wide and a label of 80, x is 120; y is (30 - 21) / 2 = 4.5.
  timeLabel_->setFrame({(content.width() - labelWidth_) / 2, (kHeight - kLabelHeight) / 2, labelWidth_, kLabelHeight});
}
