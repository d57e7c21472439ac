/*
 * Supplies and lays out one-label rows: the constructor adds the label once, each request for a
 * cell styles it again, and layout fits it to the content view.
 */
#include "Literature/LiterTableViewCell.h"

#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {
constexpr double kInset = 15;
}  // namespace

std::shared_ptr<LiterTableViewCell> LiterTableViewCell::cellWithTableView(ui::TableView& tableView) {
  auto cell = std::dynamic_pointer_cast<LiterTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier));
  if (!cell) cell = std::make_shared<LiterTableViewCell>();
  cell->titleLabel_->setTextColor(UIColorExtension::colorWithHexString("#666666").value_or(ui::Color::grayColor()));
  cell->titleLabel_->setFont(ui::Font::systemFont(14));
  return cell;
}

LiterTableViewCell::LiterTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  titleLabel_ = ui::Label::create();
  contentView()->addSubview(titleLabel_);
}

void LiterTableViewCell::layoutSubviews() {
  // The base class lays out first, so the bounds read next are current.
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  // In a content view 320 wide the label starts at 15 and is 290 wide.
  titleLabel_->setFrame({kInset, 0, bounds.width() - 2 * kInset, bounds.height()});
}
