#pragma once
// A picture message: the picture stretched into the bubble, its longer side 120 points.
// The picture is decoded off the main thread at that size; a tap shows it whole.

#include <memory>

#include "Messaging/EMChatBaseBubbleView.h"
#include "ui/ImagePipeline.h"

namespace ui {
class ImageView;
}

class EMChatImageBubbleView : public EMChatBaseBubbleView {
 public:
  // The longer side of a picture in its bubble; a picture of no size shows as a square.
  static constexpr double kPictureSide = 120;

  static std::shared_ptr<EMChatImageBubbleView> create(ui::Rect frame = {});
  using EMChatBaseBubbleView::EMChatBaseBubbleView;
  ~EMChatImageBubbleView() override;

  std::shared_ptr<ui::ImageView> imageView() const { return imageView_; }
  void setModel(std::shared_ptr<MessageModel> model) override;
  ui::Size sizeThatFits(ui::Size size) const override;
  static ui::Size sizeForModel(const MessageModel& model);
  static double heightForBubbleWithObject(const MessageModel& model);
  void bubbleViewPressed(const ui::GestureRecognizer& tap) override;

  void layoutSubviews() override;

 protected:
  void build() override;

 private:
  std::shared_ptr<ui::ImageView> imageView_;
  ui::ImagePipeline::Ticket decode_ = 0;
};
