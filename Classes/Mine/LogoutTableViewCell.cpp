/*
 * Builds a table row with one custom button in red and leads its touch to a confirmation, whose
 * acceptance starts the log-out. The wiring sits in create() because addTarget is handed the row's
 * shared pointer, which does not exist while the constructor runs.
 */
#include "Mine/LogoutTableViewCell.h"

#include <algorithm>

#include "Account/AccountSession.h"
#include "Mine/MineTexts.h"
#include "ui/Button.h"
#include "ui/Color.h"

namespace {

constexpr double kMargin = 16;
constexpr double kHeight = 44;

}  // namespace

std::shared_ptr<LogoutTableViewCell> LogoutTableViewCell::create() {
  auto cell = std::make_shared<LogoutTableViewCell>();
  cell->button_ = ui::Button::create(ui::Button::Type::Custom);
  cell->button_->setTitle(MineTexts::Setting::kLogoutTitle, ui::Control::Normal);
  cell->button_->setTitleColor(ui::Color::redColor(), ui::Control::Normal);
  cell->button_->addTarget(cell, &LogoutTableViewCell::loginOutAction, ui::Control::TouchUpInside);
  cell->contentView()->addSubview(cell->button_);
  const double width = cell->contentView()->bounds().size.width;
  // A content view 320 wide gives a button of 288; below 32 the width stops at 0 instead of
  // turning negative.
  cell->button_->setFrame({kMargin, 0, std::max(0.0, width - 2 * kMargin), kHeight});
  return cell;
}

LogoutTableViewCell::LogoutTableViewCell() : ui::TableViewCell(Style::Default, "LogoutTableViewCell") {}

void LogoutTableViewCell::loginOutAction() {
  AccountSession::confirmLogOut([] { AccountSession::logOut({}); });
}
