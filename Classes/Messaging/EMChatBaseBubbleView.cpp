/*
 * Shows the background shared by the message bubbles and turns a tap into a named event that
 * carries the message. create makes the object and then runs build; setModel stores the message,
 * picks the picture for its side and asks for a new layout, in which the picture fills the bounds.
 * A derived bubble extends these steps by calling the base version first, and can replace what a
 * tap sends.
 */
#include "Messaging/EMChatBaseBubbleView.h"

#include "Messaging/MessagingKeys.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/TapGestureRecognizer.h"

namespace {

// The side pictures stretch around (left, top): the own one at (5, 35), the received one at (35, 35).
std::shared_ptr<const ui::Image> background(bool isSender) {
  auto image = ui::Image::named(isSender ? "chat_sender_bg" : "chat_receiver_bg");
  if (!image || image->isEmpty()) return image;
  const double left = isSender ? 5 : 35, top = 35;
  const ui::Size size = image->size();
  // The insets leave one point each way to stretch. A received picture of 60 by 50 gets left 35
  // and right 24, top 35 and bottom 14; a picture too small for that gets 0 instead of a negative
  // inset.
  return image->resizableImage({top, left, std::max(0.0, size.height - top - 1), std::max(0.0, size.width - left - 1)},
                               ui::Image::ResizingMode::Stretch);
}

}  // namespace

std::shared_ptr<EMChatBaseBubbleView> EMChatBaseBubbleView::create(ui::Rect frame) {
  // Construction goes through made because build is virtual and takes a weak pointer to the
  // bubble; neither would work from the base constructor.
  return made<EMChatBaseBubbleView>(frame);
}

EMChatBaseBubbleView::EMChatBaseBubbleView(ui::Rect frame) : ui::View(frame) {}

void EMChatBaseBubbleView::build() {
  setBackgroundColor(ui::Color::clearColor());
  backImageView_ = ui::ImageView::create(bounds());
  backImageView_->setUserInteractionEnabled(true);
  addSubview(backImageView_);
  auto tap = ui::TapGestureRecognizer::create();
  // The bubble owns the recognizer, so a strong pointer in its action would keep the bubble alive
  // for good.
  std::weak_ptr<EMChatBaseBubbleView> weak = selfAs<EMChatBaseBubbleView>();
  tap->addAction([weak](ui::GestureRecognizer& recognizer) {
    if (auto self = weak.lock()) self->bubbleViewPressed(recognizer);
  });
  addGestureRecognizer(tap);
}

void EMChatBaseBubbleView::setModel(std::shared_ptr<MessageModel> model) {
  // Stored before the picture is chosen, because isSender() reads model_. Without a model the
  // bubble counts as received.
  model_ = std::move(model);
  backImageView_->setImage(background(isSender()));
  setNeedsLayout();
}

void EMChatBaseBubbleView::bubbleViewPressed(const ui::GestureRecognizer&) {
  routerEvent(MessagingKeys::RouterEvent::kBubbleTap);
}

// Static, so the class named in the call decides which height is used, not the type of an existing
// bubble.
double EMChatBaseBubbleView::heightForBubbleWithObject(const MessageModel&) { return 30; }

ui::Rect EMChatBaseBubbleView::contentFrame(ui::Rect bounds, bool isSender) {
  // A bubble of 81 by 41 leaves 81 - 5 - 16 = 60 by 41 - 16 = 25 for content. Bounds smaller than
  // the margins give 0, not a negative size.
  const double width = std::max(0.0, bounds.width() - kArrowWidth - 2 * kContentInset);
  const double height = std::max(0.0, bounds.height() - 2 * kContentInset);
  return {isSender ? kOwnContentX : kReceivedContentX, kContentInset, width, height};
}

ui::Rect EMChatBaseBubbleView::contentFrame() const { return contentFrame(bounds(), isSender()); }

void EMChatBaseBubbleView::layoutSubviews() { backImageView_->setFrame(bounds()); }

void EMChatBaseBubbleView::routerEvent(const char* name, UIResponderRouter::UserInfo info) {
  // Written last, so it replaces any value the caller put under the message key.
  info[MessagingKeys::RouterEvent::kMessageKey] = model_;
  UIResponderRouter::routerEventWithName(*this, name, info);
}
