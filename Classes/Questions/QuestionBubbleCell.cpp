/*
 * Lays out one side's avatar and bubble for the conversation rows built on it. The constructor
 * fixes the side and the avatar's place; showText then measures the text and sizes the label, the
 * bubble and the cell from it. The background gets its frame only in layoutSubviews, from the
 * bubble's bounds at that time.
 */
#include "Questions/QuestionBubbleCell.h"

#include "Questions/QuestionTextLayout.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

// The bubbles stretch between their caps: the asker's (left, top) 35 and 35, the doctor's 5 and 35.
std::shared_ptr<const ui::Image> bubble(const char* name, double left, double top) {
  auto image = ui::Image::named(name);
  if (!image) return nullptr;
  const ui::Size size = image->size();
  // The caps leave a strip one point wide and high to stretch. For an image 60 by 60 with caps of
  // 35, the right and bottom insets are 60 - 35 - 1 = 24.
  return image->resizableImage({top, left, size.height - top - 1, size.width - left - 1},
                               ui::Image::ResizingMode::Stretch);
}

}  // namespace

QuestionBubbleCell::QuestionBubbleCell(Side side, const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier), side_(side) {
  setSelectionStyle(SelectionStyle::None);
  setBackgroundColor(ui::Color::clearColor());
  const double width = ui::Screen::main().bounds().width();
  // On a screen 320 wide the asker's avatar starts at 10, the doctor's at 320 - 10 - 40 = 270.
  const double avatarX = side == Side::Asker ? kMargin : width - kMargin - kAvatarSide;
  avatarImageView_ = ui::ImageView::create({avatarX, kTop, kAvatarSide, kAvatarSide});
  avatarImageView_->setCornerRadius(kAvatarSide / 2);
  avatarImageView_->setClipsToBounds(true);
  contentView()->addSubview(avatarImageView_);
  bodyView_ = ui::View::create();
  contentView()->addSubview(bodyView_);
  chatBgImageView_ = ui::ImageView::create();
  chatBgImageView_->setImage(side == Side::Asker ? bubble("chat_receiver_bg", 35, 35)
                                                 : bubble("chat_sender_bg", 5, 35));
  bodyView_->addSubview(chatBgImageView_);
}

void QuestionBubbleCell::loadAvatar(const std::string& url) {
  if (sizing_) return;
  avatar_.setImageWithURL(avatarImageView_, url,
                          ui::Image::named(side_ == Side::Asker ? "question_userAvatar" : "doctor_defaultImage"),
                          {kAvatarSide, kAvatarSide});
}

void QuestionBubbleCell::placeBubble(double width, double height) {
  // The doctor's bubble is anchored on its right: at full width on a 320 screen it starts at 320 -
  // 55 - 250 = 15.
  const double x = side_ == Side::Asker ? kBubbleInset : ui::Screen::main().bounds().width() - kBubbleInset - width;
  bodyView_->setFrame({x, kTop, width, height});
}

void QuestionBubbleCell::showText(const std::string& text, double labelX, double narrowExtra) {
  if (!replyLabel_) {
    replyLabel_ = QuestionTextLayout::textLabel();
    bodyView_->addSubview(replyLabel_);
  }
  const ui::Size size = QuestionTextLayout::measure(text);
  replyLabel_->setAttributedText(QuestionTextLayout::spaced(text));
  replyLabel_->setFrame({labelX, kTextTop, QuestionTextLayout::kTextWidth, size.height});
  // Short texts get a narrow bubble.
  const double width = size.width + 14 < kBubbleWidth ? size.width + narrowExtra : kBubbleWidth;
  placeBubble(width, size.height + 2 * kTextTop);
  ui::Rect frame = this->frame();
  // A text 20 high gives a bubble of 30 and a cell of 38, so 3 remain below the bubble, which
  // starts at 5.
  frame.size.height = size.height + kTextMargins;
  setFrame(frame);
  setNeedsLayout();
}

void QuestionBubbleCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  chatBgImageView_->setFrame(bodyView_->bounds());
  bodyView_->sendSubviewToBack(chatBgImageView_);
}
