/*
 * One label serves both kinds of row: the setter that ran last decides its text, while the other
 * model stays stored as it was. Rows come from the table's reuse queue when it has one, otherwise
 * they are newly made.
 */
#include "References/CheckCell.h"

#include "References/HandbookRows.h"
#include "ui/Label.h"
#include "ui/TableView.h"

CheckCell::CheckCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  lbName_ = HandbookRows::rowLabel(*contentView());
}

std::shared_ptr<CheckCell> CheckCell::cellWithTableView(ui::TableView& table) {
  if (auto cell = std::dynamic_pointer_cast<CheckCell>(table.dequeueReusableCell(kReuseIdentifier))) return cell;
  return std::make_shared<CheckCell>();
}

void CheckCell::setCheckBookModel(CheckBookModel model) {
  checkBookModel_ = std::move(model);
  lbName_->setText(checkBookModel_.name);
}

void CheckCell::setSubModel(SubCheckBookModel model) {
  subModel_ = std::move(model);
  lbName_->setText(subModel_.title);
}

void CheckCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  HandbookRows::layOut(*lbName_, contentView()->bounds());
}
