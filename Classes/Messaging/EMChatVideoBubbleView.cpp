/*
 * Adds a play button to the image bubble, which still supplies the picture, the sizes and the tap
 * beside the button. The button sends its own router event, so a listener can tell playing from
 * showing the picture.
 */
#include "Messaging/EMChatVideoBubbleView.h"

#include "Messaging/MessagingKeys.h"
#include "ui/Button.h"
#include "ui/Image.h"

std::shared_ptr<EMChatVideoBubbleView> EMChatVideoBubbleView::create(ui::Rect frame) {
  return made<EMChatVideoBubbleView>(frame);
}

void EMChatVideoBubbleView::build() {
  EMChatImageBubbleView::build();
  videoPlayButton_ = ui::Button::create(ui::Button::Type::Custom);
  videoPlayButton_->setBackgroundImage(ui::Image::named("chat_video_play.png"));
  videoPlayButton_->addTarget(selfAs<EMChatVideoBubbleView>(), &EMChatVideoBubbleView::playVideoAction,
                              ui::Control::TouchUpInside);
  addSubview(videoPlayButton_);
}

void EMChatVideoBubbleView::playVideoAction() { routerEvent(MessagingKeys::RouterEvent::kVideoTap); }

void EMChatVideoBubbleView::layoutSubviews() {
  EMChatImageBubbleView::layoutSubviews();
  const ui::Rect b = bounds();
  // In a bubble of 141 by 136 the button's corner is at 45.5, 43.
  videoPlayButton_->setFrame({(b.width() - kPlayButtonSide) / 2, (b.height() - kPlayButtonSide) / 2, kPlayButtonSide,
                              kPlayButtonSide});
}
