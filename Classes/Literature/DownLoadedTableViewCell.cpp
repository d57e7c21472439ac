/*
 * Builds a table row with two labels once, in the constructor, and places them again from the
 * content view's current bounds at each layout pass.
 */
#include "Literature/DownLoadedTableViewCell.h"

#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

constexpr double kInset = 15;
constexpr double kProgressWidth = 60;

}  // namespace

std::shared_ptr<DownLoadedTableViewCell> DownLoadedTableViewCell::cellWithTableView(ui::TableView& tableView) {
  // A null cast, from an empty pool or a row of another type, falls through to a new row. Nothing
  // here clears a reused row's texts, so the caller sets both.
  if (auto cell = std::dynamic_pointer_cast<DownLoadedTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return std::make_shared<DownLoadedTableViewCell>();
}

DownLoadedTableViewCell::DownLoadedTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  titleLabel_ = ui::Label::create();
  titleLabel_->setFont(ui::Font::systemFont(15));
  titleLabel_->setTextColor(UIColorExtension::colorWithHexString("#333333").value_or(ui::Color::blackColor()));
  contentView()->addSubview(titleLabel_);
  progressLabel_ = ui::Label::create();
  progressLabel_->setFont(ui::Font::systemFont(13));
  progressLabel_->setTextColor(UIColorExtension::colorWithHexString("#999999").value_or(ui::Color::grayColor()));
  progressLabel_->setTextAlignment(ui::TextAlignment::Right);
  contentView()->addSubview(progressLabel_);
}

void DownLoadedTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  // Three insets: left edge, gap between labels, right edge. At width 320 the title spans 15 to
  // 230, the progress 245 to 305.
  titleLabel_->setFrame({kInset, 0, bounds.width() - 3 * kInset - kProgressWidth, bounds.height()});
  progressLabel_->setFrame({bounds.width() - kInset - kProgressWidth, 0, kProgressWidth, bounds.height()});
}
