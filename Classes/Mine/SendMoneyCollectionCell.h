#pragma once
// One invited colleague's avatar in the invitation page's grid: a button labelled with the
// colleague's name that reports the colleague's id.

#include <memory>
#include <string>

#include "Tool/ImageViewLoader.h"
#include "base/Value.h"
#include "ui/CollectionViewCell.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

class SendMoneyCollectionCell;

class SendMoneyCollectionCellDelegate {
 public:
  virtual ~SendMoneyCollectionCellDelegate() = default;
  virtual void SendMoneyCollectionCellDidClickFriendIcon(SendMoneyCollectionCell&) {}
};

class SendMoneyCollectionCell : public ui::CollectionViewCell {
 public:
  static constexpr const char* kIdentifier = "SendMoneyCollectionCell";
  static constexpr const char* kDefaultImage = "doctor_defaultImage";

  SendMoneyCollectionCell();

  // The colleague `entry` (an object; null for an entry the list lacks, which shows the
  // default picture and opens nothing), its avatar rounded to `side` / 2.
  void setColleague(const base::Value& entry, int side);
  void setDelegate(std::weak_ptr<SendMoneyCollectionCellDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::string& inviteId() const { return inviteId_; }
  void photoBtnAction();
  const std::shared_ptr<ui::ImageView>& avatarImageView() const { return avatarImageView_; }

  void layoutSubviews() override;

 private:
  std::weak_ptr<SendMoneyCollectionCellDelegate> delegate_;
  std::string inviteId_;
  std::shared_ptr<ui::ImageView> avatarImageView_;
  std::shared_ptr<ui::Button> photoBtn_;
  ImageViewLoader loader_;
  bool wired_ = false;
};
