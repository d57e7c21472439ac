/*
 * Shows a shared link as a card: an optional note on top, then the picture with the title beside
 * it, under one button that covers the whole. The content, the sizes, the layout and the tap each
 * read the payload anew from the message's extension, so no copy of it is kept. The note's height
 * pushes the picture and title down and enters both the card's and the row's height, so these
 * places must use the same measure.
 */
#include "Messaging/EMChatShareBubbleView.h"

#include "Clinic/ClinicScreens.h"
#include "Messaging/EMChatTextBubbleView.h"
#include "Messaging/MessageExtension.h"
#include "News/NewsScreens.h"
#include "Tool/CommonTool.h"
#include "net/Request.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

constexpr double kTitleHeight = 50;
constexpr double kTitleOffset = 68;
// From the note to the card's edges: 16 on the card, 24 on the row.
constexpr double kCardMargins = 16;
constexpr double kRowMargins = 24;
constexpr double kEmptyRowHeight = 74;

MessageExtension::SharePayload payloadOf(const MessageModel* model) {
  // A null model or message yields an empty payload, so callers need no null checks of their own.
  if (!model || !model->message) return {};
  return MessageExtension::sharePayload(model->message->ext());
}

// The note's height in the text bubble's measure; 0 without a note.
double noteHeight(const std::string& note) {
  return note.empty() ? 0 : EMChatTextBubbleView::measure(note).height;
}

}  // namespace

std::shared_ptr<EMChatShareBubbleView> EMChatShareBubbleView::create(ui::Rect frame) {
  return made<EMChatShareBubbleView>(frame);
}

void EMChatShareBubbleView::build() {
  EMChatBaseBubbleView::build();
  backImageViewHeight_ = 0;
  commentLabel_ = ui::Label::create();
  commentLabel_->setNumberOfLines(0);
  commentLabel_->setLineBreakMode(EMChatTextBubbleView::textLabelLineBreakModel());
  commentLabel_->setFont(EMChatTextBubbleView::textLabelFont());
  commentLabel_->setTextColor(ui::Color::white(0.2));
  commentLabel_->setBackgroundColor(ui::Color::clearColor());
  addSubview(commentLabel_);
  imageView_ = ui::ImageView::create({{0, 0}, kPictureSize});
  addSubview(imageView_);
  titleLabel_ = ui::Label::create();
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setFont(ui::Font::systemFont(13));
  titleLabel_->setBackgroundColor(ui::Color::clearColor());
  titleLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  addSubview(titleLabel_);
  button_ = ui::Button::create(ui::Button::Type::Custom);
  button_->addTarget(selfAs<EMChatShareBubbleView>(), &EMChatShareBubbleView::onclickBtn, ui::Control::TouchUpInside);
  // Added last, the button lies over the labels and the picture and gets their touches.
  addSubview(button_);
}

void EMChatShareBubbleView::setModel(std::shared_ptr<MessageModel> model) {
  EMChatBaseBubbleView::setModel(std::move(model));
  const auto payload = payloadOf(model_.get());
  titleLabel_->setTextColor(isSender() ? ui::Color::whiteColor() : ui::Color::white(0.4));
  ui::AttributedString note(payload.commentTxt);
  note.addLineSpacing(0, note.length(), EMChatTextBubbleView::lineSpacing());
  commentLabel_->setAttributedText(std::move(note));
  picture_.setImageWithURL(imageView_, payload.imageUrl, ui::Image::named("default_share_icon"));
  titleLabel_->setText(payload.title);
  // The button reads as the item it opens.
  button_->setAccessibilityLabel(payload.title);
}

ui::Size EMChatShareBubbleView::sizeThatFits(ui::Size) const {
  // Without a note the card is 16 + 50 = 66 high, 8 less than its row of 74.
  return {kWidth, noteHeight(payloadOf(model_.get()).commentTxt) + kCardMargins + kPictureSize.height};
}

double EMChatShareBubbleView::heightForBubbleWithObject(const MessageModel& model) {
  const std::string note = payloadOf(&model).commentTxt;
  // The fixed 74 equals 24 + 50, so both cases agree; a change to the picture's height or the row
  // margins must reach it as well.
  return note.empty() ? kEmptyRowHeight : noteHeight(note) + kRowMargins + kPictureSize.height;
}

void EMChatShareBubbleView::onclickBtn() {
  const auto payload = payloadOf(model_.get());
  if (!net::isWebAddress(payload.shareUrl)) return;
  auto screen = CommonTool::findNearsetViewController(selfAs<ui::View>());
  auto navigation = screen ? screen->navigationController() : nullptr;
  if (!navigation) return;
  std::shared_ptr<ui::ViewController> page;
  // An empty posts_id chooses the plain web page, so bannerId is empty there too; with an id, the
  // news page receives it.
  if (payload.posts_id.empty()) {
    TopImageModel item;
    item.title = payload.title;
    item.htmlUrl = payload.shareUrl;
    item.bannerId = payload.posts_id;
    item.articleImageUrl = payload.imageUrl;
    page = ClinicScreens::topImageInfo(std::move(item));
  } else {
    page = NewsScreens::consultShare(payload.title, payload.posts_id, payload.shareUrl, payload.imageUrl);
  }
  navigation->pushViewController(page, true);
}

void EMChatShareBubbleView::layoutSubviews() {
  EMChatBaseBubbleView::layoutSubviews();
  const ui::Rect b = bounds();
  const double x = isSender() ? kOwnContentX : kReceivedContentX;
  // At the full 221.68 the content is 221.68 - 5 - 16 = 200.68 wide, just enough for a note
  // measured in a box of 200; a narrower card could wrap it into more lines than n allows for.
  const double width = std::max(0.0, b.width() - kArrowWidth - 2 * kContentInset);
  const double n = noteHeight(payloadOf(model_.get()).commentTxt);
  commentLabel_->setFrame({x, kContentInset, width, n});
  imageView_->setFrame({x, 7 + n, kPictureSize.width, kPictureSize.height});
  // The title starts 68 in, 8 past the picture's 60, and ends 2 before the content's edge.
  titleLabel_->setFrame({x + kTitleOffset, kContentInset + n, std::max(0.0, width - 70), kTitleHeight});
  button_->setFrame(b);
}
