/*
 * Lays out one notice row with fixed frames and works out its height from the text. The
 * constructor places three labels at a provisional size; loadData then fills them and resizes the
 * cell and the text label. The static height function needs no cell, and loadData calls it too, so
 * a height asked for beforehand matches the one the cell takes. Widths come from the main screen,
 * not from a table.
 */
#include "Messaging/MessageAssitantInfoTableViewCell.h"

#include <algorithm>
#include <utility>

#include "ui/AttributedString.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TextMeasure.h"

namespace {

constexpr double kLineSpacing = 7;
constexpr double kTextInset = 22;
constexpr double kShortTextHeight = 35;
constexpr double kAroundText = 82;
// The height of a fresh cell, before it is given a notice.
constexpr double kLoadedHeight = 102;
constexpr double kTop = 15;
constexpr double kLineHeight = 20;
constexpr double kTimeWidth = 120;
constexpr double kTextTop = 45;

double screenWidth() { return ui::Screen::main().bounds().width(); }

ui::AttributedString spaced(const std::string& text) {
  ui::AttributedString attributed(text);
  attributed.addLineSpacing(0, attributed.length(), kLineSpacing);
  return attributed;
}

}  // namespace

MessageAssitantInfoTableViewCell::MessageAssitantInfoTableViewCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  const double width = screenWidth();
  setFrame({0, 0, width, kLoadedHeight});
  contentView()->setFrame({0, 0, width, kLoadedHeight});
  // Title and time share one line without overlapping: on a screen 375 wide the title runs from 15
  // to 240, where the time label starts.
  titleLabel_ = ui::Label::create({kTop, kTop, width - 2 * kTop - kTimeWidth, kLineHeight});
  titleLabel_->setFont(ui::Font::systemFont(16));
  timeLabel_ = ui::Label::create({width - kTop - kTimeWidth, kTop, kTimeWidth, kLineHeight});
  timeLabel_->setFont(ui::Font::systemFont(13));
  timeLabel_->setTextColor(ui::Color::white(0.6));
  timeLabel_->setTextAlignment(ui::TextAlignment::Right);
  contentLabel_ = ui::Label::create({kTextInset, kTextTop, width - 2 * kTextInset, kShortTextHeight});
  contentLabel_->setFont(ui::Font::systemFont(12));
  contentLabel_->setTextColor(ui::Color::darkGrayColor());
  contentLabel_->setNumberOfLines(0);
  for (const auto& label : {titleLabel_, timeLabel_, contentLabel_}) contentView()->addSubview(label);
}

double MessageAssitantInfoTableViewCell::heightForContent(const std::string& content) {
  // Measured as the phone measured it: the paragraph style alone, in the default font.
  const double measured =
      ui::TextMeasure::boundingRect(spaced(content), {screenWidth() - 2 * kTextInset, 0}, ui::UsesLineFragmentOrigin)
          .height();
  return measured > kShortTextHeight ? measured + kAroundText : kMinimumHeight;
}

void MessageAssitantInfoTableViewCell::loadData(const MessageAssistantModel& notice) {
  titleLabel_->setText(notice.title);
  timeLabel_->setText(notice.createtime);
  contentLabel_->setAttributedText(spaced(notice.content));
  const double height = heightForContent(notice.content);
  const double width = screenWidth();
  setFrame({0, 0, width, height});
  // Takes the surround off again: a text measured 60 high gives a cell of 142 and a label of 60.
  // The minimum cell of 112 would leave only 30, so the label is held at 35.
  contentLabel_->setFrame({kTextInset, kTextTop, width - 2 * kTextInset, std::max(kShortTextHeight, height - kAroundText)});
}
