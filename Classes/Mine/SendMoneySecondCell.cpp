/*
 * Shows the reward with its amount emphasised and, below it, a line whose coloured part invites to
 * the wallet. The wallet line is fixed at construction, while setReward rebuilds the upper text.
 * Taps are caught by a separate button over the line and passed to the delegate.
 */
#include "Mine/SendMoneySecondCell.h"

#include "Mine/MineTexts.h"
#include "Tool/UIColorExtension.h"
#include "base/Text.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {
namespace sendMoneyTexts = MineTexts::SendMoney;
constexpr const char* kIdentifier = "SendMoneySecondCell";
// Offsets into the fixed texts of MineTexts: the length of the reward's prefix, and the place of
// the coloured words in the wallet line. A change of wording there has to be matched here.
constexpr std::size_t kRewardStart = 4;
constexpr std::size_t kWalletStart = 14;
constexpr std::size_t kWalletLength = 4;

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }
}  // namespace

std::shared_ptr<SendMoneySecondCell> SendMoneySecondCell::secondMonetSecondCellWithTableView(ui::TableView& tableView) {
  if (auto cell = std::dynamic_pointer_cast<SendMoneySecondCell>(tableView.dequeueReusableCell(kIdentifier))) return cell;
  auto cell = std::make_shared<SendMoneySecondCell>();
  // Connected once, for new cells only; the target needs the shared_ptr that the constructor
  // doesn't have.
  cell->walletBtn_->addTarget(cell, &SendMoneySecondCell::walletBtnAction, ui::Control::TouchUpInside);
  return cell;
}

SendMoneySecondCell::SendMoneySecondCell() : ui::TableViewCell(Style::Default, kIdentifier) {
  setSelectionStyle(SelectionStyle::None);
  const double width = ui::Screen::main().bounds().size.width;
  moneyLabel_ = ui::Label::create();
  moneyLabel_->setFrame({0, 16, width, 40});
  moneyLabel_->setTextAlignment(ui::TextAlignment::Center);
  moneyLabel_->setTextColor(ui::Color::whiteColor());
  contentView()->addSubview(moneyLabel_);
  label_ = ui::Label::create();
  label_->setFrame({0, 66, width, 30});
  label_->setTextAlignment(ui::TextAlignment::Center);
  label_->setFont(ui::Font::systemFont(14));
  ui::AttributedString line(sendMoneyTexts::kWalletLine);
  line.addForegroundColor(kWalletStart, kWalletLength, hex("#0dc3c4"));
  line.addFont(kWalletStart, kWalletLength, ui::Font::systemFont(14));
  label_->setAttributedText(line);
  contentView()->addSubview(label_);
  // Without title or image, it lies over the right half of the wallet line and only catches taps.
  // It has the label's top and height, so move both together.
  walletBtn_ = ui::Button::create(ui::Button::Type::Custom, {width / 2, 66, width / 2, 30});
  walletBtn_->setAccessibilityLabel(sendMoneyTexts::kWalletButton);
  contentView()->addSubview(walletBtn_);
}

ui::AttributedString SendMoneySecondCell::rewardText(const std::string& reward) {
  std::string text = sendMoneyTexts::kRewardPrefix;
  text += reward;
  text += sendMoneyTexts::kRewardSuffix;
  ui::AttributedString shown(text);
  // Attribute ranges count UTF-16 units, so the byte size would be too long for text beyond ASCII.
  // For "100" the range covers units 4 to 6; an empty reward gives an empty range.
  const std::size_t length = base::text::utf16Length(reward);
  shown.addForegroundColor(kRewardStart, length, hex("#f5eb58"));
  shown.addFont(kRewardStart, length, ui::Font::systemFont(30));
  return shown;
}

void SendMoneySecondCell::setReward(const std::string& reward) { moneyLabel_->setAttributedText(rewardText(reward)); }

void SendMoneySecondCell::walletBtnAction() {
  if (auto delegate = delegate_.lock()) delegate->sendMoneySecondCellDidClickMyWalletBtn(*this);
}
