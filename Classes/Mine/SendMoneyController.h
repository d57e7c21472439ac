#pragma once
// The invitation reward page ("邀请发钱啦!"), titled by its opener: the invitation link to
// copy or share, the reward earned with the link to the wallet, the colleagues who answered
// (their cards open on a tap) and the rules; a share bar comes up once the page is scrolled
// far enough.

#include <memory>
#include <optional>
#include <string>

#include "Mine/SendMoneyFirstCell.h"
#include "Mine/SendMoneyFriendNumberCell.h"
#include "Mine/SendMoneyModel.h"
#include "Mine/SendMoneySecondCell.h"
#include "Tool/BasicViewController.h"
#include "services/ShareDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class TableView;
}  // namespace ui

class SendMoneyController : public BasicViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public SendMoneyFirstCellDelegate,
                            public SendMoneySecondCellDelegate,
                            public SendMoneyFriendNumberCellDelegate,
                            public services::ShareDelegate {
 public:
  // The offset from which the share bar shows on a screen of this size; none: it never moves.
  static std::optional<double> shareBarThreshold(double width, double height);

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  void shareBtnAction();
  void shareFunction();
  bool isExpanded() const { return flag_; }
  int docNumCount() const { return docNumCount_; }
  const std::shared_ptr<ui::Button>& shareBtn() const { return shareBtn_; }

  int numberOfSections(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView&, int section) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;

  void sendMoneyDidClickedShareBtn(SendMoneyFirstCell&) override;
  void sendMoneySecondCellDidClickMyWalletBtn(SendMoneySecondCell&) override;
  void SendMoneyFriendNumberCellDidClickShowMoreBtn(SendMoneyFriendNumberCell& cell) override;
  void SendMoneyCollectionCellDidClickFriendIcon(SendMoneyFriendNumberCell&, const std::string& inviteId) override;

 private:
  void getFeeArr();
  void setShareBtnAttribute();
  void setTabelViewContentOffsetY(double offset, double threshold);

  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::Button> shareBtn_;
  SendMoneyModel sendMoneyModel_;
  int docNumCount_ = 0;
  bool flag_ = false;
  // A colleague's card is being looked up: further taps wait for it.
  bool opening_ = false;
};
