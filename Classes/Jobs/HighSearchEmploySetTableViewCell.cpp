/*
 * Lays two labels side by side over the full height of the cell and fills both from one
 * ConditionModel. The table's data source asks dequeued for a pooled cell, makes a new one when it
 * gets null, and then calls setModel, which keeps the condition and writes both texts.
 */
#include "Jobs/HighSearchEmploySetTableViewCell.h"

#include <algorithm>
#include <utility>

#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {
constexpr double kMargin = 15;
constexpr double kTitleWidth = 100;
}  // namespace

std::shared_ptr<HighSearchEmploySetTableViewCell> HighSearchEmploySetTableViewCell::dequeued(ui::TableView& tableView) {
  return std::dynamic_pointer_cast<HighSearchEmploySetTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier));
}

HighSearchEmploySetTableViewCell::HighSearchEmploySetTableViewCell()
    : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  editLabel_ = ui::Label::create();
  editLabel_->setFont(ui::Font::systemFont(15));
  accessTitle_ = ui::Label::create();
  accessTitle_->setFont(ui::Font::systemFont(14));
  accessTitle_->setTextColor(UIColorExtension::colorWithHexString("#999999").value_or(ui::Color::grayColor()));
  accessTitle_->setTextAlignment(ui::TextAlignment::Right);
  contentView()->addSubview(editLabel_);
  contentView()->addSubview(accessTitle_);
  layoutSubviews();
}

void HighSearchEmploySetTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect area = contentView()->bounds();
  editLabel_->setFrame({kMargin, 0, kTitleWidth, area.height()});
  const double left = kMargin + kTitleWidth;
  // The choice gets what the fixed title leaves: in an area 320 wide it starts at 115 and is 320 -
  // 115 - 15 = 190 wide. Below 130 the max holds the width at 0 instead of letting it go negative.
  accessTitle_->setFrame({left, 0, std::max(0.0, area.width() - left - kMargin), area.height()});
}

void HighSearchEmploySetTableViewCell::setModel(ConditionModel model) {
  model_ = std::move(model);
  editLabel_->setText(model_.title);
  accessTitle_->setText(model_.desc);
}
