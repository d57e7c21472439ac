#pragma once
// A message row of the chat: the avatar and the bubble of the message's kind side by side
// and, left of an own message's bubble, its delivery state (a spinner while it goes, a
// resend button when it failed). A tap on the avatar opens the name card or the patient
// page it stands for.

#include <memory>
#include <string>

#include "Messaging/EMChatViewBaseCell.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class View;
}  // namespace ui

class EMChatViewCell : public EMChatViewBaseCell {
 public:
  static constexpr double kStatusSide = 20;
  // A row is at least this high (a received group message 70), then 8 more.
  static constexpr double kMinimumHeight = 50;
  static constexpr double kMinimumGroupHeight = 70;
  static constexpr double kBottomMargin = 8;
  static constexpr double kReceivedBubbleX = 50;

  static std::shared_ptr<EMChatViewCell> create(const std::shared_ptr<MessageModel>& model,
                                                const std::string& reuseIdentifier);
  using EMChatViewBaseCell::EMChatViewBaseCell;

  std::shared_ptr<ui::ActivityIndicatorView> activtiy() const { return activtiy_; }
  std::shared_ptr<ui::View> activityView() const { return activityView_; }
  std::shared_ptr<ui::Button> retryButton() const { return retryButton_; }
  const std::string& chatter() const { return chatter_; }
  void setChatter(std::string chatter) { chatter_ = std::move(chatter); }
  const std::string& toUserRealName() const { return toUserRealName_; }
  void setToUserRealName(std::string name) { toUserRealName_ = std::move(name); }
  const std::string& toUserAvatar() const { return toUserAvatar_; }
  void setToUserAvatar(std::string avatar) { toUserAvatar_ = std::move(avatar); }

  void setMessageModel(std::shared_ptr<MessageModel> model) override;
  bool canBecomeFirstResponder() const override { return true; }
  void retryButtonPressed();
  void oneTapGestureAction();

  static std::shared_ptr<EMChatBaseBubbleView> bubbleViewForMessageModel(const MessageModel& model);
  static double bubbleViewHeightForMessageModel(const MessageModel& model);
  static double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path,
                                                 const MessageModel& model);
  // The same rule without a table: what the chat screen reserves for a row it formats.
  static double heightForMessageModel(const MessageModel& model);

  void layoutSubviews() override;

 protected:
  void build(const MessageModel& model) override;
  void setupSubviewsForMessageModel(const MessageModel& model) override;
  void avatarTapped() override { oneTapGestureAction(); }

 private:
  void showDeliveryState();

  std::shared_ptr<ui::ActivityIndicatorView> activtiy_;
  std::shared_ptr<ui::View> activityView_;
  std::shared_ptr<ui::Button> retryButton_;
  std::string chatter_;
  std::string toUserRealName_;
  std::string toUserAvatar_;
};
