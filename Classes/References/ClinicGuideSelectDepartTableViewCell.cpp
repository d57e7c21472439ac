/*
 * Builds the picker's first-level row, a single label laid out once for the screen's width; its
 * text is set on each dequeue, so a reused cell doesn't keep the name of the row it showed before.
 */
#include "References/ClinicGuideSelectDepartTableViewCell.h"

#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {
constexpr double kIndent = 15;
}  // namespace

std::shared_ptr<ClinicGuideSelectDepartTableViewCell> ClinicGuideSelectDepartTableViewCell::dequeue(ui::TableView& table, const std::string& name) {
  auto cell = std::dynamic_pointer_cast<ClinicGuideSelectDepartTableViewCell>(table.dequeueReusableCell(kReuseIdentifier));
  if (!cell) cell = std::make_shared<ClinicGuideSelectDepartTableViewCell>();
  cell->label_->setText(name);
  return cell;
}

ClinicGuideSelectDepartTableViewCell::ClinicGuideSelectDepartTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  // Leaves 15 free at both sides: on a screen 375 wide the label is 345 wide.
  label_ = ui::Label::create({kIndent, 0, ui::Screen::main().bounds().width() - kIndent - 15, 44});
  label_->setFont(ui::Font::systemFont(15));
  contentView()->addSubview(label_);
}
