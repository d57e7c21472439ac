/*
 * Shows one line of text across a table row; the caller writes it through label(), and
 * layoutSubviews fits it to the row.
 */
#include "Questions/FisrtDepartmentTableViewCell.h"

#include "ui/Label.h"

namespace {

constexpr double kInset = 10;

}  // namespace

FisrtDepartmentTableViewCell::FisrtDepartmentTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  label_ = ui::Label::create();
  label_->setFont(ui::Font::systemFont(14));
  contentView()->addSubview(label_);
}

void FisrtDepartmentTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect content = contentView()->bounds();
  // The inset applies on both sides: a content 120 wide leaves 100 for the text.
  label_->setFrame({kInset, 0, content.width() - 2 * kInset, content.height()});
}
