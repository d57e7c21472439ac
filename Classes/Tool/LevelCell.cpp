/*
 * Builds a table row with a name and a square picture after it: the constructor creates both views
 * once, and each layout places them anew from the content view's size.
 */
#include "Tool/LevelCell.h"

#include <algorithm>
#include <utility>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {
constexpr double kMargin = 15;
constexpr double kAccessorySide = 20;
}  // namespace

std::shared_ptr<LevelCell> LevelCell::cellWithTableView(ui::TableView& tableView) {
  // The cast gives null for a cell of another type too, and a new one is then made.
  if (auto cell = std::dynamic_pointer_cast<LevelCell>(tableView.dequeueReusableCell(kReuseIdentifier))) return cell;
  return create();
}

std::shared_ptr<LevelCell> LevelCell::create() { return std::make_shared<LevelCell>(); }

LevelCell::LevelCell(Style style, std::string reuseIdentifier) : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  lbName_ = ui::Label::create();
  lbName_->setFont(ui::Font::systemFont(15));
  accessView_ = ui::ImageView::create();
  contentView()->addSubview(lbName_);
  contentView()->addSubview(accessView_);
  layoutSubviews();
}

void LevelCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  ui::Rect area = contentView()->bounds();
  double accessoryLeft = area.width() - kMargin - kAccessorySide;
  accessView_->setFrame({accessoryLeft, (area.height() - kAccessorySide) / 2, kAccessorySide, kAccessorySide});
  // At a width of 320 the picture starts at 285 and the name is 255 wide, ending 15 before it; a
  // row too narrow gives zero, not a negative width.
  lbName_->setFrame({kMargin, 0, std::max(0.0, accessoryLeft - 2 * kMargin), area.height()});
}
