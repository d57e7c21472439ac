#pragma once
// The colleagues who answered the invitation: their count, their avatars six to a row (two
// rows while collapsed) and the show-more button that expands them.

#include <memory>

#include "Mine/SendMoneyCollectionCell.h"
#include "Mine/SendMoneyModel.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class CollectionView;
class Label;
class TableView;
}  // namespace ui

class SendMoneyFriendNumberCell;

class SendMoneyFriendNumberCellDelegate {
 public:
  virtual ~SendMoneyFriendNumberCellDelegate() = default;
  virtual void SendMoneyFriendNumberCellDidClickCell(SendMoneyFriendNumberCell&) {}
  virtual void SendMoneyFriendNumberCellDidClickShowMoreBtn(SendMoneyFriendNumberCell&) {}
  virtual void SendMoneyCollectionCellDidClickFriendIcon(SendMoneyFriendNumberCell&, const std::string& /*inviteId*/) {}
};

class SendMoneyFriendNumberCell : public ui::TableViewCell,
                                  public ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegate,
                                  public SendMoneyCollectionCellDelegate {
 public:
  static constexpr int kCollapsedAvatars = 12;

  static std::shared_ptr<SendMoneyFriendNumberCell> sendMoneyFriendNumberCellWithTableView(ui::TableView& tableView);
  SendMoneyFriendNumberCell();

  // The side of an avatar on a screen `width` wide: six and their gaps fit a row.
  static double itemSide(double width);
  // The row's height for `docNum` colleagues, `docNumCount` of them laid out when expanded
  // (0 while collapsed).
  static double rowHeight(int docNum, int docNumCount, double width);

  void setDelegate(std::weak_ptr<SendMoneyFriendNumberCellDelegate> delegate) { delegate_ = std::move(delegate); }
  void setSendMoneyModel(const SendMoneyModel& model);
  const std::shared_ptr<ui::Button>& showMoreBtn() const { return showMoreBtn_; }
  const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
  void showMoreBtnAction();

  int numberOfItemsInSection(ui::CollectionView&, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
  void SendMoneyCollectionCellDidClickFriendIcon(SendMoneyCollectionCell& cell) override;

  void layoutSubviews() override;

 private:
  void wire();

  std::weak_ptr<SendMoneyFriendNumberCellDelegate> delegate_;
  SendMoneyModel model_;
  bool wired_ = false;
  int collectionCellWidth_ = 0;
  std::shared_ptr<ui::Label> friendNumLabel_;
  std::shared_ptr<ui::CollectionView> collectionView_;
  std::shared_ptr<ui::Button> showMoreBtn_;
};
