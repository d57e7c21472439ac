#pragma once
// A location message: a map picture with the address written over its lower part; a tap
// opens the place.

#include <memory>
#include <string_view>

#include "Messaging/EMChatBaseBubbleView.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class EMChatLocationBubbleView : public EMChatBaseBubbleView {
 public:
  // The map picture's side; an address narrower than it keeps the bubble 116 wide.
  static constexpr double kPictureSide = 95;
  static constexpr double kHeight = 111;

  static std::shared_ptr<EMChatLocationBubbleView> create(ui::Rect frame = {});
  using EMChatBaseBubbleView::EMChatBaseBubbleView;

  std::shared_ptr<ui::ImageView> locationImageView() const { return locationImageView_; }
  std::shared_ptr<ui::Label> addressLabel() const { return addressLabel_; }
  void setModel(std::shared_ptr<MessageModel> model) override;
  ui::Size sizeThatFits(ui::Size size) const override;
  // The address's width in the label's font, at most 130.
  static double addressWidth(std::string_view address);
  static double heightForBubbleWithObject(const MessageModel& model);
  void bubbleViewPressed(const ui::GestureRecognizer& tap) override;
  void layoutSubviews() override;

 protected:
  void build() override;

 private:
  std::shared_ptr<ui::ImageView> locationImageView_;
  std::shared_ptr<ui::Label> addressLabel_;
};
