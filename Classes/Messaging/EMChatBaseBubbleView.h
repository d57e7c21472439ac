#pragma once
// The part of a chat row that shows the message itself, on the background picture of the
// sender's side. Each kind of message has its own bubble; every one shows a model
// (setModel), sizes itself for it (sizeThatFits) and says, from the model alone, how high
// its row must be, so the table can ask heights without making bubbles. A tap becomes a
// router event for the chat screen.

#include <memory>

#include "Messaging/MessageModel.h"
#include "Tool/UIResponderRouter.h"
#include "ui/View.h"

namespace ui {
class GestureRecognizer;
class ImageView;
}  // namespace ui

class EMChatBaseBubbleView : public ui::View {
 public:
  // The bubble's pointer takes this much of its width, on the sender's side.
  static constexpr double kArrowWidth = 5;
  // Content sits this far inside the rest, from x 8 (own) or 13 (received: after the pointer).
  static constexpr double kContentInset = 8;
  static constexpr double kOwnContentX = kContentInset;
  static constexpr double kReceivedContentX = kContentInset + kArrowWidth;

  static std::shared_ptr<EMChatBaseBubbleView> create(ui::Rect frame = {});
  explicit EMChatBaseBubbleView(ui::Rect frame = {});

  const std::shared_ptr<MessageModel>& model() const { return model_; }
  // Replaces all that the previous model showed (bubbles are reused with their rows).
  virtual void setModel(std::shared_ptr<MessageModel> model);
  std::shared_ptr<ui::ImageView> backImageView() const { return backImageView_; }
  // What a tap does; the base reports a bubble tap.
  virtual void bubbleViewPressed(const ui::GestureRecognizer& tap);

  static double heightForBubbleWithObject(const MessageModel& model);
  // Where the content goes within `bounds`, for an own or a received message.
  static ui::Rect contentFrame(ui::Rect bounds, bool isSender);

  void layoutSubviews() override;

 protected:
  // Makes the subviews; each kind adds its own after the base's. Called once, by create.
  virtual void build();
  template <typename T>
  static std::shared_ptr<T> made(ui::Rect frame) {
    auto bubble = std::make_shared<T>(frame);
    static_cast<EMChatBaseBubbleView&>(*bubble).build();
    return bubble;
  }
  ui::Rect contentFrame() const;
  bool isSender() const { return model_ && model_->isSender; }
  // Hands an event about this bubble's message up to the chat screen.
  void routerEvent(const char* name, UIResponderRouter::UserInfo info = {});

  std::shared_ptr<MessageModel> model_;

 private:
  std::shared_ptr<ui::ImageView> backImageView_;
};
