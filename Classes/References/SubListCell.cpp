/*
 * Draws a row with one centred name. The table hands out a reused or new cell, the model gives it
 * its text, and each layout stretches the label over the whole content view.
 */
#include "References/SubListCell.h"

#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {
constexpr double kNameFont = 14;
}  // namespace

SubListCell::SubListCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  const ui::Color background = UIColorExtension::colorWithHexString(kBackground).value_or(ui::Color::whiteColor());
  setBackgroundColor(background);
  contentView()->setBackgroundColor(background);
  lbContent_ = ui::Label::create();
  lbContent_->setFont(ui::Font::systemFont(kNameFont));
  lbContent_->setTextAlignment(ui::TextAlignment::Center);
  contentView()->addSubview(lbContent_);
}

std::shared_ptr<SubListCell> SubListCell::cellWithTableView(ui::TableView& table) {
  // A new cell carries the same reuse identifier from its constructor, so the table can hand it
  // out again later.
  if (auto cell = std::dynamic_pointer_cast<SubListCell>(table.dequeueReusableCell(kReuseIdentifier))) return cell;
  return std::make_shared<SubListCell>();
}

void SubListCell::setPharmaModel(PharmaModel model) {
  pharmaModel_ = std::move(model);
  lbContent_->setText(pharmaModel_.name);
}

void SubListCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  lbContent_->setFrame(contentView()->bounds());
}
