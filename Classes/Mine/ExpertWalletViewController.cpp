#include "Mine/ExpertWalletViewController.h"

#include "Mine/MineApi.h"
#include "Mine/MineTexts.h"
#include "Tool/ScreenMessage.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Label.h"

namespace {
namespace walletTexts = MineTexts::Wallet;
}  // namespace


void ExpertWalletViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(walletTexts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  const double width = root->bounds().width();
  auto caption = ui::Label::create();
  caption->setFrame({0, 40, width, 20});
  caption->setTextAlignment(ui::TextAlignment::Center);
  caption->setFont(ui::Font::systemFont(14));
  caption->setText(walletTexts::kBalanceCaption);
  root->addSubview(caption);
  balanceLabel_ = ui::Label::create();
  balanceLabel_->setFrame({0, 70, width, 40});
  balanceLabel_->setTextAlignment(ui::TextAlignment::Center);
  balanceLabel_->setFont(ui::Font::systemFont(30));
  root->addSubview(balanceLabel_);
  getData();
}

void ExpertWalletViewController::getData() {
  std::weak_ptr<ExpertWalletViewController> weak = weakSelf<ExpertWalletViewController>();
  MineApi::moneyBalance([weak](const ApiAnswer<std::string>& answer) {
    auto self = weak.lock();
    if (!self) return;
    if (answer.isAccepted()) return self->balanceLabel_->setText(answer.value());
    ScreenMessage::showMessage(answer.isFailed() ? std::string(walletTexts::kExpertNetworkFailureText) : answer.text());
  });
}
