/*
 * Shows a colleague's round photo with a button of the same size over it and passes taps to the
 * delegate. setColleague fills the cell and keeps the entry's id, without which photoBtnAction
 * ignores the tap.
 */
#include "Mine/SendMoneyCollectionCell.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

SendMoneyCollectionCell::SendMoneyCollectionCell() {
  avatarImageView_ = ui::ImageView::create();
  contentView()->addSubview(avatarImageView_);
  photoBtn_ = ui::Button::create(ui::Button::Type::Custom);
  // Added after the picture so that it lies on top and receives the touches.
  contentView()->addSubview(photoBtn_);
}

void SendMoneyCollectionCell::setColleague(const base::Value& entry, int side) {
  // An object has no shared pointer to itself during construction, so the target is added on the
  // first fill; wired_ stops a reused cell from adding it again.
  if (!wired_) {
    photoBtn_->addTarget(selfAs<SendMoneyCollectionCell>(), &SendMoneyCollectionCell::photoBtnAction,
                         ui::Control::TouchUpInside);
    wired_ = true;
  }
  inviteId_ = base::stringMember(entry, "id");
  const std::string name = base::stringMember(entry, "realname");
  photoBtn_->setAccessibilityLabel(name.empty() ? std::string(kDefaultImage) : name);
  loader_.setImageWithURL(avatarImageView_, base::stringMember(entry, "photo"), ui::Image::named(kDefaultImage),
                          {static_cast<double>(side), static_cast<double>(side)});
  avatarImageView_->setCornerRadius(side / 2);
  avatarImageView_->setClipsToBounds(true);
}

void SendMoneyCollectionCell::photoBtnAction() {
  if (inviteId_.empty()) return;
  if (auto delegate = delegate_.lock()) delegate->SendMoneyCollectionCellDidClickFriendIcon(*this);
}

void SendMoneyCollectionCell::layoutSubviews() {
  ui::CollectionViewCell::layoutSubviews();
  avatarImageView_->setFrame(contentView()->bounds());
  photoBtn_->setFrame(contentView()->bounds());
}
