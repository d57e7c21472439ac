/*
 * Shows the invitation's fixed rules. The text is set once in the constructor, so a reused cell
 * needs no refilling and there is no model or delegate to set.
 */
#include "Mine/SendMoneyFourthCell.h"

#include "Mine/MineTexts.h"
#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {
constexpr const char* kIdentifier = "SendMoneyFourthCell";
}  // namespace

std::shared_ptr<SendMoneyFourthCell> SendMoneyFourthCell::sendMoneyFourthCellWithTableView(ui::TableView& tableView) {
  if (auto cell = std::dynamic_pointer_cast<SendMoneyFourthCell>(tableView.dequeueReusableCell(kIdentifier))) return cell;
  return std::make_shared<SendMoneyFourthCell>();
}

SendMoneyFourthCell::SendMoneyFourthCell() : ui::TableViewCell(Style::Default, kIdentifier) {
  setSelectionStyle(SelectionStyle::None);
  label_ = ui::Label::create();
  label_->setFrame({16, 16, ui::Screen::main().bounds().size.width - 32, 120});
  label_->setFont(ui::Font::systemFont(14));
  // 0 lifts the line limit, letting the rules wrap within the frame.
  label_->setNumberOfLines(0);
  ui::AttributedString text(MineTexts::SendMoney::kRules);
  // The range runs over the whole text, so each line gets the spacing.
  text.addLineSpacing(0, text.length(), 6);
  label_->setAttributedText(text);
  contentView()->addSubview(label_);
}
