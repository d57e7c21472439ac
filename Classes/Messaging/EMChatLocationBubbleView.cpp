/*
 * Draws a location message as a stretched map picture with the address label inside it. The
 * address decides the bubble's width, while the height is fixed, so rows need no measuring.
 * setModel fills picture and text, sizeThatFits measures the address, and layoutSubviews places
 * the label from the picture's new bounds.
 */
#include "Messaging/EMChatLocationBubbleView.h"

#include "Messaging/MessagingKeys.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextMeasure.h"

namespace {

constexpr double kNarrowWidth = 116;
// Beside a wide address: the pointer, the insets.
constexpr double kExtraWidth = 21;
constexpr ui::Size kAddressBox{130, 25};

ui::Font addressFont() { return ui::Font::systemFont(10); }

}  // namespace

std::shared_ptr<EMChatLocationBubbleView> EMChatLocationBubbleView::create(ui::Rect frame) {
  return made<EMChatLocationBubbleView>(frame);
}

void EMChatLocationBubbleView::build() {
  EMChatBaseBubbleView::build();
  locationImageView_ = ui::ImageView::create({0, 0, kPictureSide, kPictureSide});
  addSubview(locationImageView_);
  addressLabel_ = ui::Label::create();
  addressLabel_->setFont(addressFont());
  addressLabel_->setTextColor(ui::Color::whiteColor());
  addressLabel_->setNumberOfLines(0);
  addressLabel_->setBackgroundColor(ui::Color::clearColor());
  locationImageView_->addSubview(addressLabel_);
}

void EMChatLocationBubbleView::setModel(std::shared_ptr<MessageModel> model) {
  EMChatBaseBubbleView::setModel(std::move(model));
  auto map = ui::Image::named("chat_location_preview");
  if (map && !map->isEmpty()) {
    const ui::Size size = map->size();
    // The insets leave a single point to stretch, 10 in from the top and left: of a height of 50,
    // 10 and 39 are kept and 1 stretches.
    map = map->resizableImage({10, 10, std::max(0.0, size.height - 11), std::max(0.0, size.width - 11)},
                              ui::Image::ResizingMode::Stretch);
  }
  locationImageView_->setImage(std::move(map));
  addressLabel_->setText(model_ ? model_->address : std::string());
}

double EMChatLocationBubbleView::addressWidth(std::string_view address) {
  return ui::TextMeasure::measure(address, addressFont(), kAddressBox, 0, ui::LineBreakMode::CharWrap).width;
}

ui::Size EMChatLocationBubbleView::sizeThatFits(ui::Size) const {
  const double width = addressWidth(model_ ? model_->address : std::string());
  // An address 60 wide leaves the bubble at 116, the 95 of the picture plus 21; one of 120 gives
  // 141. The two cases meet at 95, so the width does not jump.
  return {width < kPictureSide ? kNarrowWidth : width + kExtraWidth, kHeight};
}

double EMChatLocationBubbleView::heightForBubbleWithObject(const MessageModel&) { return kHeight; }

void EMChatLocationBubbleView::bubbleViewPressed(const ui::GestureRecognizer&) {
  routerEvent(MessagingKeys::RouterEvent::kLocationBubbleTap);
}

void EMChatLocationBubbleView::layoutSubviews() {
  EMChatBaseBubbleView::layoutSubviews();
  locationImageView_->setFrame(contentFrame());
  const ui::Rect picture = locationImageView_->bounds();
  // In a picture 95 high the label runs from 65 to 90, 5 short of the bottom edge.
  addressLabel_->setFrame({5, picture.height() - 30, std::max(0.0, picture.width() - 10), 25});
}
