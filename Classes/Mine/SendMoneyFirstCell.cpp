/*
 * Shows the invitation link in a white box with a share button below it. The factory hands out a
 * reused cell or a newly wired one, the page then sets the delegate and the model, and a tap on
 * the button goes to that delegate.
 */
#include "Mine/SendMoneyFirstCell.h"

#include "Mine/CopyableLabel.h"
#include "Mine/MineTexts.h"
#include "Tool/UIColorExtension.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {
constexpr const char* kIdentifier = "SendMoneyFirstCell";
constexpr double kUrlHeight = 44;
}  // namespace

std::shared_ptr<SendMoneyFirstCell> SendMoneyFirstCell::sendMoneyFirstCellWithTableView(ui::TableView& tableView) {
  if (auto cell = std::dynamic_pointer_cast<SendMoneyFirstCell>(tableView.dequeueReusableCell(kIdentifier))) return cell;
  auto cell = std::make_shared<SendMoneyFirstCell>();
  // Done here because the target needs a shared_ptr to the cell, which doesn't exist inside the
  // constructor. Reused cells return earlier and so aren't wired twice.
  cell->shareBtn_->addTarget(cell, &SendMoneyFirstCell::shareBtnAction, ui::Control::TouchUpInside);
  return cell;
}

SendMoneyFirstCell::SendMoneyFirstCell() : ui::TableViewCell(Style::Default, kIdentifier) {
  setSelectionStyle(SelectionStyle::None);
  const double width = ui::Screen::main().bounds().size.width;
  // A margin of 26 on both sides makes the 52; the button below uses the same.
  urlView_ = ui::View::create({26, 24, width - 52, kUrlHeight});
  urlView_->setBackgroundColor(ui::Color::whiteColor());
  contentView()->addSubview(urlView_);
  urlLabel_ = CopyableLabel::create({0, 0, width - 52, kUrlHeight});
  // Grey stands in if the colour text can't be parsed.
  urlLabel_->setTextColor(UIColorExtension::colorWithHexString("#666666").value_or(ui::Color::grayColor()));
  urlLabel_->setFont(ui::Font::systemFont(14));
  urlView_->addSubview(urlLabel_);
  shareBtn_ = ui::Button::create(ui::Button::Type::Custom, {26, 88, width - 52, 44});
  shareBtn_->setTitle(std::string(MineTexts::SendMoney::kShareButton));
  shareBtn_->setBackgroundColor(UIColorExtension::colorWithHexString("#f5a623").value_or(ui::Color::grayColor()));
  contentView()->addSubview(shareBtn_);
}

void SendMoneyFirstCell::setSendMoneyModel(const SendMoneyModel& model) { urlLabel_->setText(model.url); }

void SendMoneyFirstCell::shareBtnAction() {
  if (auto delegate = delegate_.lock()) delegate->sendMoneyDidClickedShareBtn(*this);
}
