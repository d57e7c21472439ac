#pragma once
// What every message row has: the sender's avatar on the sender's side (own messages on
// the right), a name under it in a group, and the model it shows. A tap on the avatar is
// handed up to the chat screen as a router event.

#include <memory>
#include <string>

#include "Messaging/MessageModel.h"
#include "Tool/ImageViewLoader.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
struct IndexPath;
}  // namespace ui

class EMChatBaseBubbleView;

class EMChatViewBaseCell : public ui::TableViewCell {
 public:
  static constexpr double kAvatarSide = 40;
  static constexpr double kAvatarTop = 8;
  static constexpr double kAvatarMargin = 5;
  static constexpr double kNameHeight = 20;

  static std::shared_ptr<EMChatViewBaseCell> create(const std::shared_ptr<MessageModel>& model,
                                                    const std::string& reuseIdentifier);
  EMChatViewBaseCell(Style style, const std::string& reuseIdentifier);

  std::shared_ptr<ui::ImageView> headImageView() const { return headImageView_; }
  std::shared_ptr<ui::Label> nameLabel() const { return nameLabel_; }
  std::shared_ptr<EMChatBaseBubbleView> bubbleView() const { return bubbleView_; }
  const std::shared_ptr<MessageModel>& messageModel() const { return messageModel_; }
  virtual void setMessageModel(std::shared_ptr<MessageModel> model);

  // "MessageCell", "Sender" or "Receiver", then the kind ("Text", "Share", "Image",
  // "Video", "Location", "Audio"; nothing for another kind).
  static std::string cellIdentifierForMessageModel(const MessageModel& model);
  static double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path,
                                                 const MessageModel& model);

  void layoutSubviews() override;

 protected:
  template <typename T>
  static std::shared_ptr<T> made(const std::shared_ptr<MessageModel>& model, const std::string& reuseIdentifier) {
    auto cell = std::make_shared<T>(Style::Default, reuseIdentifier);
    static_cast<EMChatViewBaseCell&>(*cell).build(model ? *model : MessageModel());
    return cell;
  }
  // Makes the avatar and the name label, then the parts the message's kind needs.
  virtual void build(const MessageModel& model);
  virtual void setupSubviewsForMessageModel(const MessageModel& model);
  // The avatar was tapped: the base reports it.
  virtual void avatarTapped();
  void headImagePressed();
  void loadAvatar(const std::string& url, const char* placeholder);
  bool isSender() const { return messageModel_ && messageModel_->isSender; }

  std::shared_ptr<ui::ImageView> headImageView_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<EMChatBaseBubbleView> bubbleView_;
  std::shared_ptr<MessageModel> messageModel_;

 private:
  ImageViewLoader avatar_;
};
