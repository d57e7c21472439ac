#pragma once
// A shared link: a card with the sender's note (if any), the item's picture and its title.
// A touch anywhere on it opens the shared page: a news article's share page when the link
// names an article, else the plain web page. The payload comes from another user, so only
// http and https addresses open.

#include <memory>

#include "Messaging/EMChatBaseBubbleView.h"
#include "Tool/ImageViewLoader.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class EMChatShareBubbleView : public EMChatBaseBubbleView {
 public:
  static constexpr double kWidth = 221.68;
  static constexpr ui::Size kPictureSize{60, 50};

  static std::shared_ptr<EMChatShareBubbleView> create(ui::Rect frame = {});
  using EMChatBaseBubbleView::EMChatBaseBubbleView;

  std::shared_ptr<ui::Label> commentLabel() const { return commentLabel_; }
  std::shared_ptr<ui::ImageView> imageView() const { return imageView_; }
  std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_; }
  std::shared_ptr<ui::Button> button() const { return button_; }
  float backImageViewHeight() const { return backImageViewHeight_; }

  void setModel(std::shared_ptr<MessageModel> model) override;
  ui::Size sizeThatFits(ui::Size size) const override;
  static double heightForBubbleWithObject(const MessageModel& model);
  // The button takes the taps.
  void bubbleViewPressed(const ui::GestureRecognizer&) override {}
  void onclickBtn();
  void layoutSubviews() override;

 protected:
  void build() override;

 private:
  float backImageViewHeight_ = 0;
  std::shared_ptr<ui::Label> commentLabel_;
  std::shared_ptr<ui::ImageView> imageView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Button> button_;
  ImageViewLoader picture_;
};
