#pragma once
// A voice message: its length in seconds beside a speaker picture that animates while it
// plays, and a red dot on a received one nobody has played yet.

#include <memory>
#include <vector>

#include "Messaging/EMChatBaseBubbleView.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class EMChatAudioBubbleView : public EMChatBaseBubbleView {
 public:
  static constexpr ui::Size kSize{81, 41};
  static constexpr double kAnimationSide = 25;

  static std::shared_ptr<EMChatAudioBubbleView> create(ui::Rect frame = {});
  using EMChatBaseBubbleView::EMChatBaseBubbleView;

  std::shared_ptr<ui::ImageView> animationImageView() const { return animationImageView_; }
  std::shared_ptr<ui::Label> timeLabel() const { return timeLabel_; }
  std::shared_ptr<ui::ImageView> isReadView() const { return isReadView_; }
  void setModel(std::shared_ptr<MessageModel> model) override;
  ui::Size sizeThatFits(ui::Size) const override { return kSize; }
  static double heightForBubbleWithObject(const MessageModel& model);
  void startAudioAnimation();
  void stopAudioAnimation();
  void bubbleViewPressed(const ui::GestureRecognizer& tap) override;
  void layoutSubviews() override;

 protected:
  void build() override;

 private:
  std::shared_ptr<ui::ImageView> animationImageView_;
  std::shared_ptr<ui::Label> timeLabel_;
  std::shared_ptr<ui::ImageView> isReadView_;
  std::vector<std::shared_ptr<const ui::Image>> senderAnimationImages_;
  std::vector<std::shared_ptr<const ui::Image>> receiverAnimationImages_;
};
