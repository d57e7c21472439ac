/*
 * Provides a table row with two labels, reused where the table has one to spare. cellWithTableView
 * hands out the cell, setModel overwrites both texts, so nothing of the previous pack remains, and
 * layoutSubviews places the labels, which are created without frames.
 */
#include "Mine/ScoreListCell.h"

#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {
constexpr const char* kReuseIdentifier = "ScoreListCell";
constexpr double kMargin = 16;
constexpr double kMoneyWidth = 100;
}  // namespace

std::shared_ptr<ScoreListCell> ScoreListCell::cellWithTableView(ui::TableView& tableView) {
  // The cast gives null both for no spare cell and for one of another class; either way a new cell
  // is made.
  if (auto cell = std::dynamic_pointer_cast<ScoreListCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return std::make_shared<ScoreListCell>();
}

ScoreListCell::ScoreListCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  lbScore_ = ui::Label::create();
  lbScore_->setFont(ui::Font::systemFont(16));
  lbScore_->setTextColor(UIColorExtension::colorWithHexString("#222222").value_or(ui::Color::blackColor()));
  lbMoney_ = ui::Label::create();
  lbMoney_->setFont(ui::Font::systemFont(16));
  lbMoney_->setTextColor(UIColorExtension::colorWithHexString("#FF933B").value_or(ui::Color::blackColor()));
  lbMoney_->setTextAlignment(ui::TextAlignment::Right);
  contentView()->addSubview(lbScore_);
  contentView()->addSubview(lbMoney_);
}

void ScoreListCell::setModel(const ScoreListModel& model) {
  lbScore_->setText(model.score);
  lbMoney_->setText(model.money);
}

void ScoreListCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect area = contentView()->bounds();
  lbScore_->setFrame({kMargin, 0, area.width() / 2, area.height()});
  // Measured from the right edge: at a width of 375 the label starts at 259 and ends at 359.
  lbMoney_->setFrame({area.width() - kMargin - kMoneyWidth, 0, kMoneyWidth, area.height()});
}
