/*
 * Shows a drug's title in a single label, whose making and placing are left to HandbookRows;
 * setThirdmodel has to follow cellWithTableView, since a reused cell still holds the drug it
 * showed before.
 */
#include "References/PharmaCell.h"

#include "References/HandbookRows.h"
#include "ui/Label.h"
#include "ui/TableView.h"

PharmaCell::PharmaCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  lbName_ = HandbookRows::rowLabel(*contentView());
}

std::shared_ptr<PharmaCell> PharmaCell::cellWithTableView(ui::TableView& table) {
  if (auto cell = std::dynamic_pointer_cast<PharmaCell>(table.dequeueReusableCell(kReuseIdentifier))) return cell;
  return std::make_shared<PharmaCell>();
}

void PharmaCell::setThirdmodel(PharmaThirdModel model) {
  thirdmodel_ = std::move(model);
  lbName_->setText(thirdmodel_.title);
}

void PharmaCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  HandbookRows::layOut(*lbName_, contentView()->bounds());
}
