/*
 * Draws a question row from two labels that are created once in the constructor, rewritten whole
 * by loadData, and given their frames in layoutSubviews, so a reused row keeps no text from its
 * last question.
 */
#include "Questions/QuestionAreaTableViewCell.h"

#include "Tool/UIColorExtension.h"
#include "ui/Label.h"

namespace {

constexpr double kInset = 15;
constexpr double kTitleTop = 10;
constexpr double kTitleHeight = 24;
constexpr double kLineHeight = 18;

}  // namespace

QuestionAreaTableViewCell::QuestionAreaTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  titleLabel_ = ui::Label::create();
  titleLabel_->setFont(ui::Font::systemFont(15));
  // The fallback colour applies when the hex string yields no colour, so the label has one either
  // way.
  titleLabel_->setTextColor(UIColorExtension::colorWithHexString("#333333").value_or(ui::Color::blackColor()));
  contentView()->addSubview(titleLabel_);
  sexLabel_ = ui::Label::create();
  sexLabel_->setFont(ui::Font::systemFont(13));
  sexLabel_->setTextColor(UIColorExtension::colorWithHexString("#999999").value_or(ui::Color::grayColor()));
  contentView()->addSubview(sexLabel_);
}

void QuestionAreaTableViewCell::loadData(const QuestionListOneModel& model) {
  titleLabel_->setText(model.questionTitle);
  sexLabel_->setText(model.questionCreateSex + "  " + model.questionCreateAge + "  " + model.questionCreateTime);
}

void QuestionAreaTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width() - 2 * kInset;
  titleLabel_->setFrame({kInset, kTitleTop, width, kTitleHeight});
  // Starts at 10 + 24 + 4 = 38 and ends at 56, which leaves 9 of the 65 in kHeight free below.
  sexLabel_->setFrame({kInset, kTitleTop + kTitleHeight + 4, width, kLineHeight});
}
