#pragma once
// A video message: its thumbnail as a picture bubble with a play button in the middle; the
// button plays the video, a tap beside it shows the picture.

#include <memory>

#include "Messaging/EMChatImageBubbleView.h"

namespace ui {
class Button;
}

class EMChatVideoBubbleView : public EMChatImageBubbleView {
 public:
  static constexpr double kPlayButtonSide = 50;

  static std::shared_ptr<EMChatVideoBubbleView> create(ui::Rect frame = {});
  using EMChatImageBubbleView::EMChatImageBubbleView;

  std::shared_ptr<ui::Button> videoPlayButton() const { return videoPlayButton_; }
  void playVideoAction();
  void layoutSubviews() override;

 protected:
  void build() override;

 private:
  std::shared_ptr<ui::Button> videoPlayButton_;
};
