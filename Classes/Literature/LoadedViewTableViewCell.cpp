/*
 * Provides a table row with a single title label, created once in the constructor and stretched
 * over the row at each layout.
 */
#include "Literature/LoadedViewTableViewCell.h"

#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

constexpr double kInset = 15;

}  // namespace

std::shared_ptr<LoadedViewTableViewCell> LoadedViewTableViewCell::cellWithTableView(ui::TableView& tableView) {
  // An empty pool and a cell of another type both give null here, and a new cell follows.
  if (auto cell = std::dynamic_pointer_cast<LoadedViewTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return std::make_shared<LoadedViewTableViewCell>();
}

LoadedViewTableViewCell::LoadedViewTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  titleLabel_ = ui::Label::create();
  titleLabel_->setFont(ui::Font::systemFont(15));
  titleLabel_->setTextColor(UIColorExtension::colorWithHexString("#333333").value_or(ui::Color::blackColor()));
  contentView()->addSubview(titleLabel_);
}

void LoadedViewTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  // At a width of 320 the title is 290 wide, with 15 free on either side.
  titleLabel_->setFrame({kInset, 0, bounds.width() - 2 * kInset, bounds.height()});
}
