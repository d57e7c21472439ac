/*
 * Declares the link cell and the delegate through which it reports a tap on its share button.
 */
#pragma once
// The invitation link in a copyable label, and a share button.

#include <memory>

#include "Mine/SendMoneyModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class TableView;
class View;
}  // namespace ui

class CopyableLabel;
class SendMoneyFirstCell;

class SendMoneyFirstCellDelegate {
 public:
  virtual ~SendMoneyFirstCellDelegate() = default;
  // Empty by default, so a delegate overrides it only if it cares about the tap.
  virtual void sendMoneyDidClickedShareBtn(SendMoneyFirstCell&) {}
};

class SendMoneyFirstCell : public ui::TableViewCell {
 public:
  static std::shared_ptr<SendMoneyFirstCell> sendMoneyFirstCellWithTableView(ui::TableView& tableView);
  // Builds the views but doesn't connect the button; cells for a table come from the factory
  // above.
  SendMoneyFirstCell();

  void setDelegate(std::weak_ptr<SendMoneyFirstCellDelegate> delegate) { delegate_ = std::move(delegate); }
  void setSendMoneyModel(const SendMoneyModel& model);
  void shareBtnAction();
  const std::shared_ptr<CopyableLabel>& urlLabel() const { return urlLabel_; }

 private:
  // Weak, so the cell doesn't keep its page alive.
  std::weak_ptr<SendMoneyFirstCellDelegate> delegate_;
  std::shared_ptr<ui::View> urlView_;
  std::shared_ptr<CopyableLabel> urlLabel_;
  std::shared_ptr<ui::Button> shareBtn_;
};
