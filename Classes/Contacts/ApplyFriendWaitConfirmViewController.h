#pragma once
// The page of one pending friend application ("详细资料"): the applicant's picture, name
// and title, department and hospital, and his message, with "接受" and "忽略". Opened from
// the new-friends list with the row's applicant and stored application; goes back to the
// list once the IM service has taken the answer.

#include <memory>

#include "Contacts/ApplyEntity.h"
#include "Contacts/ApplyFriendModel.h"
#include "Tool/BasicViewController.h"
#include "Tool/ImageViewLoader.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class ApplyFriendWaitConfirmViewController : public BasicViewController {
 public:
  void setModel(ApplyFriendModel model) { model_ = std::move(model); }
  void setEntity(ApplyEntity entity) { entity_ = std::move(entity); }

  void viewDidLoad() override;
  void onclickAcceptButton();
  void onclickIgnoreButton();

 private:
  void answer(bool accept);
  void setButtonsEnabled(bool enabled);

  ApplyFriendModel model_;
  ApplyEntity entity_;
  std::shared_ptr<ui::ImageView> photoImageView_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> infoLabel_;
  std::shared_ptr<ui::Label> reasonLabel_;
  std::shared_ptr<ui::Button> acceptButton_;
  std::shared_ptr<ui::Button> ignoreButton_;
  ImageViewLoader loader_;
};
