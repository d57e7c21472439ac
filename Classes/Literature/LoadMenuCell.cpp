/*
 * Builds a table row from two labels made once in the constructor and placed again at each layout
 * pass. Rows are taken from the table's pool where possible, so whoever fills one must overwrite
 * what it showed before.
 */
#include "Literature/LoadMenuCell.h"

#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

constexpr double kInset = 15;
constexpr double kCountWidth = 60;

}  // namespace

std::shared_ptr<LoadMenuCell> LoadMenuCell::loadingCellWithTableView(ui::TableView& tableView) {
  // The cast gives null both for an empty pool and for a cell of another type, and either way a
  // new cell is made.
  if (auto cell = std::dynamic_pointer_cast<LoadMenuCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return std::make_shared<LoadMenuCell>();
}

LoadMenuCell::LoadMenuCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  titleLabel_ = ui::Label::create();
  titleLabel_->setFont(ui::Font::systemFont(16));
  titleLabel_->setTextColor(UIColorExtension::colorWithHexString("#333333").value_or(ui::Color::blackColor()));
  contentView()->addSubview(titleLabel_);
  loadNumLabel_ = ui::Label::create();
  loadNumLabel_->setFont(ui::Font::systemFont(14));
  loadNumLabel_->setTextAlignment(ui::TextAlignment::Right);
  contentView()->addSubview(loadNumLabel_);
  setAccessoryType(AccessoryType::DisclosureIndicator);
}

void LoadMenuCell::setDataWithDict(const std::string& title) { titleLabel_->setText(title); }

void LoadMenuCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  // The title gives up the count's width even when the count is empty. At 320 wide the title runs
  // from 15 to 245 and the count from 245 to 305, so the two never overlap.
  titleLabel_->setFrame({kInset, 0, bounds.width() - 2 * kInset - kCountWidth, bounds.height()});
  loadNumLabel_->setFrame({bounds.width() - kInset - kCountWidth, 0, kCountWidth, bounds.height()});
}
