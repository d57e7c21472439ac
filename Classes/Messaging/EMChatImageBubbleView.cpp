/*
 * Shows a picture message: setModel starts a background decode of the thumbnail file, and
 * sizeForModel derives the bubble's size from the picture's proportions. That one formula serves
 * the row height, sizeThatFits and the decode size, so a change to it moves all three. decode_
 * holds the ticket of the latest decode, which is cancelled when a new model arrives or the view
 * goes.
 */
#include "Messaging/EMChatImageBubbleView.h"

#include "Messaging/MessagingKeys.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

namespace {

// Wide pictures: 141 wide (the side, the pointer and the insets); the rest 136 high.
constexpr double kWideWidth = EMChatImageBubbleView::kPictureSide + 2 * EMChatBaseBubbleView::kContentInset +
                              EMChatBaseBubbleView::kArrowWidth;
constexpr double kTallHeight = EMChatImageBubbleView::kPictureSide + 2 * EMChatBaseBubbleView::kContentInset;
constexpr double kTallExtraWidth = 21;

}  // namespace

std::shared_ptr<EMChatImageBubbleView> EMChatImageBubbleView::create(ui::Rect frame) {
  return made<EMChatImageBubbleView>(frame);
}

EMChatImageBubbleView::~EMChatImageBubbleView() {
  if (decode_) ui::ImagePipeline::shared()->cancel(decode_);
}

void EMChatImageBubbleView::build() {
  EMChatBaseBubbleView::build();
  imageView_ = ui::ImageView::create();
  addSubview(imageView_);
}

void EMChatImageBubbleView::setModel(std::shared_ptr<MessageModel> model) {
  EMChatBaseBubbleView::setModel(std::move(model));
  // A reused bubble must drop the earlier decode, or the former message's picture could land on
  // the new one.
  if (decode_) ui::ImagePipeline::shared()->cancel(decode_);
  decode_ = 0;
  imageView_->setImage(nullptr);
  if (!model_) return;
  // Own pictures show the picture, received ones their thumbnail, either when the other is missing.
  auto shown = model_->isSender ? model_->image : model_->thumbnailImage;
  if (!shown) shown = model_->image;
  // Serves only as a test: with neither picture set, the bubble stays blank and nothing is
  // decoded.
  if (!shown) return;
  // Both come from the body's thumbnail file: decoded for the content frame, off the main thread.
  const ui::Size at = contentFrame({{0, 0}, sizeForModel(*model_)}, model_->isSender).size;
  // Held weakly, so a decode under way does not keep the image view alive.
  std::weak_ptr<ui::ImageView> view = imageView_;
  decode_ = ui::ImagePipeline::shared()->decodeFile(model_->messageBody.thumbnailLocalPath, at,
                                                    [view](std::shared_ptr<const ui::Image> image) {
                                                      if (auto shownIn = view.lock(); shownIn && image)
                                                        shownIn->setImage(std::move(image));
                                                    });
}

ui::Size EMChatImageBubbleView::sizeForModel(const MessageModel& model) {
  double w = model.size.width, h = model.size.height;
  if (w <= 0 || h <= 0) w = h = kPictureSide;
  // The longer side is scaled to 120: 240 by 120 gives 141 by 60 + 16 = 76, and 100 by 200 gives
  // 60 + 21 = 81 by 136. A square falls to the line below and comes out 141 by 136, like a model
  // with no size.
  if (w > h) return {kWideWidth, h * kPictureSide / w + 2 * kContentInset};
  return {w * kPictureSide / h + kTallExtraWidth, kTallHeight};
}

ui::Size EMChatImageBubbleView::sizeThatFits(ui::Size) const {
  return model_ ? sizeForModel(*model_) : ui::Size{kWideWidth, kTallHeight};
}

double EMChatImageBubbleView::heightForBubbleWithObject(const MessageModel& model) {
  return sizeForModel(model).height;
}

void EMChatImageBubbleView::bubbleViewPressed(const ui::GestureRecognizer&) {
  routerEvent(MessagingKeys::RouterEvent::kImageBubbleTap);
}

void EMChatImageBubbleView::layoutSubviews() {
  EMChatBaseBubbleView::layoutSubviews();
  imageView_->setFrame(contentFrame());
}
