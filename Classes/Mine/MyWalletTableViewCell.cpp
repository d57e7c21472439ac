/*
 * Shows one bill entry as three labels, with the amount at the right. The constructor creates the
 * labels without frames, setIncome fills them and layoutSubviews places them once the width is
 * known.
 */
#include "Mine/MyWalletTableViewCell.h"

#include <algorithm>

#include "Mine/IncomeModel.h"
#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {
// Used both to ask for a reusable cell and to create one; if the two differed, no cell would be
// found again.
constexpr const char* kIdentifier = "MyWalletTableViewCell";

std::shared_ptr<ui::Label> label(double size, const char* color) {
  auto made = ui::Label::create();
  made->setFont(ui::Font::systemFont(size));
  made->setTextColor(UIColorExtension::colorWithHexString(color).value_or(ui::Color::blackColor()));
  return made;
}
}  // namespace

std::shared_ptr<MyWalletTableViewCell> MyWalletTableViewCell::cellWithTableView(ui::TableView& tableView) {
  // The cast gives null both when no cell is waiting and when the waiting one has another type;
  // either way a new cell is made.
  if (auto cell = std::dynamic_pointer_cast<MyWalletTableViewCell>(tableView.dequeueReusableCell(kIdentifier)))
    return cell;
  return std::make_shared<MyWalletTableViewCell>();
}

MyWalletTableViewCell::MyWalletTableViewCell() : ui::TableViewCell(Style::Default, kIdentifier) {
  titleLabel_ = label(15, "#333333");
  timeLabel_ = label(12, "#999999");
  incomeLabel_ = label(16, "#f5a623");
  incomeLabel_->setTextAlignment(ui::TextAlignment::Right);
  contentView()->addSubview(titleLabel_);
  contentView()->addSubview(timeLabel_);
  contentView()->addSubview(incomeLabel_);
}

// All three texts are overwritten, so a reused cell keeps nothing of its former entry.
void MyWalletTableViewCell::setIncome(const IncomeModel& income) {
  titleLabel_->setText(income.incomeResource);
  timeLabel_->setText(income.incomeDate);
  incomeLabel_->setText(income.incomeNumber);
}

void MyWalletTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  // At a width of 320 the title and time run from 15 to 205 and the amount from 210 to 305, so
  // they do not overlap.
  const double width = contentView()->bounds().width();
  titleLabel_->setFrame({15, 10, std::max(0.0, width - 130), 22});
  timeLabel_->setFrame({15, 36, std::max(0.0, width - 130), 18});
  incomeLabel_->setFrame({std::max(0.0, width - 110), 0, 95, 64});
}
