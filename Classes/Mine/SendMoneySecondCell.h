#pragma once
// The reward earned and the link to the wallet.

#include <memory>
#include <string>

#include "ui/AttributedString.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class Label;
class TableView;
}  // namespace ui

class SendMoneySecondCell;

class SendMoneySecondCellDelegate {
 public:
  virtual ~SendMoneySecondCellDelegate() = default;
  virtual void sendMoneySecondCellDidClickMyWalletBtn(SendMoneySecondCell&) {}
};

class SendMoneySecondCell : public ui::TableViewCell {
 public:
  static std::shared_ptr<SendMoneySecondCell> secondMonetSecondCellWithTableView(ui::TableView& tableView);
  SendMoneySecondCell();

  // "一共获得%@元奖励", the reward from the fifth character on in the large yellow.
  static ui::AttributedString rewardText(const std::string& reward);
  void setDelegate(std::weak_ptr<SendMoneySecondCellDelegate> delegate) { delegate_ = std::move(delegate); }
  void setReward(const std::string& reward);
  void walletBtnAction();

 private:
  std::weak_ptr<SendMoneySecondCellDelegate> delegate_;
  std::shared_ptr<ui::Label> moneyLabel_;
  std::shared_ptr<ui::Label> label_;
  std::shared_ptr<ui::Button> walletBtn_;
};
