#pragma once
// One way of inviting colleagues on the invite screen: a picture and its text.

#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class InviteFriendTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "InviteFriendTableViewCell";
  static constexpr double kRowHeight = 45;

  InviteFriendTableViewCell();

  std::shared_ptr<ui::ImageView> avatarImageView() const { return avatarImageView_; }
  std::shared_ptr<ui::Label> infoLabel() const { return infoLabel_; }

 private:
  std::shared_ptr<ui::ImageView> avatarImageView_;
  std::shared_ptr<ui::Label> infoLabel_;
};
