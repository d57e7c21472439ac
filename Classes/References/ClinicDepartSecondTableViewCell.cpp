/*
 * Builds an indented one-label row. The label's frame is set once, at construction, from the main
 * screen's width, so a reused row changes its text alone. On a 320-point screen the label is 320 -
 * 40 - 15 = 265 points wide.
 */
#include "References/ClinicDepartSecondTableViewCell.h"

#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {
constexpr double kIndent = 40;
}  // namespace

std::shared_ptr<ClinicDepartSecondTableViewCell> ClinicDepartSecondTableViewCell::dequeue(ui::TableView& table, const std::string& name) {
  auto cell = std::dynamic_pointer_cast<ClinicDepartSecondTableViewCell>(table.dequeueReusableCell(kReuseIdentifier));
  if (!cell) cell = std::make_shared<ClinicDepartSecondTableViewCell>();
  cell->label_->setText(name);
  return cell;
}

ClinicDepartSecondTableViewCell::ClinicDepartSecondTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  label_ = ui::Label::create({kIndent, 0, ui::Screen::main().bounds().width() - kIndent - 15, 44});
  label_->setFont(ui::Font::systemFont(15));
  contentView()->addSubview(label_);
}
