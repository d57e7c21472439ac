/*
 * Shows a voice message on top of the base bubble's background: build makes the subviews and loads
 * both sets of animation frames once, setModel fills them from the message, and layoutSubviews
 * places them by the sender's side. The animation follows isPlaying as it stands when setModel
 * runs; a change after that needs another setModel, or a direct call to start or stop it. A tap
 * plays nothing here but goes up as an audio bubble event.
 */
#include "Messaging/EMChatAudioBubbleView.h"

#include <cstdio>

#include "Messaging/MessagingKeys.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

constexpr ui::Size kTimeSize{30, 15};
constexpr double kDotSide = 10;
// From the animation to the time: 35 to its left (own), 10 to its right (received).
constexpr double kOwnTimeOffset = 35;
constexpr double kReceivedTimeGap = 10;

std::vector<std::shared_ptr<const ui::Image>> frames(const char* prefix) {
  std::vector<std::shared_ptr<const ui::Image>> images;
  for (int i = 0; i < 4; ++i) {
    char name[64];
    // The number is padded to three digits, so the frames end in 000 to 003. A separator has to be
    // part of the prefix: the sender's ends in an underscore, the receiver's does not.
    std::snprintf(name, sizeof name, "%s%03d", prefix, i);
    images.push_back(ui::Image::named(name));
  }
  return images;
}

}  // namespace

std::shared_ptr<EMChatAudioBubbleView> EMChatAudioBubbleView::create(ui::Rect frame) {
  return made<EMChatAudioBubbleView>(frame);
}

void EMChatAudioBubbleView::build() {
  // The base goes first so that its background picture lies beneath the views added here.
  EMChatBaseBubbleView::build();
  animationImageView_ = ui::ImageView::create({0, 0, kAnimationSide, kAnimationSide});
  // One pass through the four frames takes a second, a quarter of a second each.
  animationImageView_->setAnimationDuration(1);
  addSubview(animationImageView_);
  timeLabel_ = ui::Label::create({{0, 0}, kTimeSize});
  timeLabel_->setFont(ui::Font::boldSystemFont(14));
  timeLabel_->setTextAlignment(ui::TextAlignment::Center);
  timeLabel_->setTextColor(ui::Color::grayColor());
  timeLabel_->setBackgroundColor(ui::Color::clearColor());
  addSubview(timeLabel_);
  isReadView_ = ui::ImageView::create({0, 0, kDotSide, kDotSide});
  // Half of the side, 5 of 10, turns the square into a round dot.
  isReadView_->setCornerRadius(kDotSide / 2);
  isReadView_->setClipsToBounds(true);
  isReadView_->setBackgroundColor(ui::Color::redColor());
  addSubview(isReadView_);
  senderAnimationImages_ = frames("chat_sender_audio_playing_");
  receiverAnimationImages_ = frames("chat_receiver_audio_playing");
}

void EMChatAudioBubbleView::setModel(std::shared_ptr<MessageModel> model) {
  EMChatBaseBubbleView::setModel(std::move(model));
  char seconds[32];
  // Reads model_, since the argument was moved away above. A time of 7 shows as 7', and no model
  // as 0'.
  std::snprintf(seconds, sizeof seconds, "%d'", model_ ? static_cast<int>(model_->time) : 0);
  timeLabel_->setText(seconds);
  if (isSender()) {
    animationImageView_->setImage(ui::Image::named("chat_sender_audio_playing_full"));
    animationImageView_->setAnimationImages(senderAnimationImages_);
    // Hidden on the own side whatever isPlayed says. Both branches set the dot, because a reused
    // bubble may last have shown the other side.
    isReadView_->setHidden(true);
  } else {
    animationImageView_->setImage(ui::Image::named("chat_receiver_audio_playing_full"));
    animationImageView_->setAnimationImages(receiverAnimationImages_);
    isReadView_->setHidden(model_ && model_->isPlayed);
  }
  // The stop matters for reuse too: a bubble that was animating for its previous message would
  // otherwise go on.
  if (model_ && model_->isPlaying)
    startAudioAnimation();
  else
    stopAudioAnimation();
}

double EMChatAudioBubbleView::heightForBubbleWithObject(const MessageModel&) { return kSize.height; }

void EMChatAudioBubbleView::startAudioAnimation() { animationImageView_->startAnimating(); }

void EMChatAudioBubbleView::stopAudioAnimation() { animationImageView_->stopAnimating(); }

void EMChatAudioBubbleView::bubbleViewPressed(const ui::GestureRecognizer&) {
  routerEvent(MessagingKeys::RouterEvent::kAudioBubbleTap);
}

void EMChatAudioBubbleView::layoutSubviews() {
  EMChatBaseBubbleView::layoutSubviews();
  const ui::Rect b = bounds();
  // In a bubble 41 high the picture starts at (41 - 25) / 2 = 8, and the time, centred on it, at 8
  // + (25 - 15) / 2 = 13.
  const double animationY = (b.height() - kAnimationSide) / 2;
  const double timeY = animationY + (kAnimationSide - kTimeSize.height) / 2;
  if (isSender()) {
    // Measured from the right edge, where the pointer is: at width 81 the picture starts at 81 - 5
    // - 25 - 8 = 43. The time then starts at 8 and ends at 38, 5 short of the picture.
    const double x = b.width() - kArrowWidth - kAnimationSide - kContentInset;
    animationImageView_->setFrame({x, animationY, kAnimationSide, kAnimationSide});
    timeLabel_->setFrame({x - kOwnTimeOffset, timeY, kTimeSize.width, kTimeSize.height});
  } else {
    animationImageView_->setImage(ui::Image::named("chat_receiver_audio_playing_full"));
    animationImageView_->setFrame({kReceivedContentX, animationY, kAnimationSide, kAnimationSide});
    // Received content runs left to right: the picture covers x 13 to 38, and the time 48 to 78.
    timeLabel_->setFrame({kReceivedContentX + kAnimationSide + kReceivedTimeGap, timeY, kTimeSize.width,
                          kTimeSize.height});
    // Needs the label's frame set just above. The dot is centred on the bubble's top edge at x 78,
    // so its upper half lies outside the bounds and clipping the bubble would cut it off.
    isReadView_->setCenter({timeLabel_->frame().maxX(), 0});
  }
}
