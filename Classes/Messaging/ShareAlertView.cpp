#include "Messaging/ShareAlertView.h"

#include "Messaging/MessagingTexts.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/UIViewControllerHUD.h"
#include "base/Log.h"
#include "base/Text.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"

namespace shareTexts = MessagingTexts::Share;

namespace {

constexpr double kPadding = 15;
const ui::Rect kPicture{kPadding, kPadding, 60, 50};
constexpr double kButtonHeight = 40;
constexpr double kNoteTop = 72;
constexpr double kNoteHeight = 40;

}  // namespace

std::shared_ptr<ShareAlertView> ShareAlertView::create(ui::Rect frame) {
  auto view = std::make_shared<ShareAlertView>(frame);
  view->awakeFromNib();
  return view;
}

ShareAlertView::ShareAlertView(ui::Rect frame) : ui::View(frame) {}

void ShareAlertView::buildCard() {
  contentView_ = ui::View::create({0, 0, kCardWidth, kCardHeight});
  contentView_->setBackgroundColor(ui::Color::whiteColor());
  addSubview(contentView_);
  imageView_ = ui::ImageView::create(kPicture);
  contentView_->addSubview(imageView_);
  const double titleX = kPicture.maxX() + 10;
  titleLabel_ = ui::Label::create({titleX, kPadding, kCardWidth - titleX - kPadding, kPicture.height()});
  titleLabel_->setFont(ui::Font::systemFont(14));
  titleLabel_->setNumberOfLines(2);
  contentView_->addSubview(titleLabel_);
  inputTextView_ = PlaceholderTextView::create({kPadding, kNoteTop, kCardWidth - 2 * kPadding, kNoteHeight});
  inputTextView_->setFont(ui::Font::systemFont(14));
  contentView_->addSubview(inputTextView_);
  const double half = kCardWidth / 2;
  const double buttonY = kCardHeight - kButtonHeight;
  cancel_ = ui::Button::create(ui::Button::Type::Custom, {0, buttonY, half, kButtonHeight});
  cancel_->setTitle(std::string(shareTexts::kCancel));
  cancel_->setTitleColor(ui::Color::grayColor());
  contentView_->addSubview(cancel_);
  send_ = ui::Button::create(ui::Button::Type::Custom, {half, buttonY, half, kButtonHeight});
  send_->setTitle(std::string(shareTexts::kSend));
  send_->setTitleColor(ui::Color::rgb255(13, 195, 206));
  contentView_->addSubview(send_);
}

void ShareAlertView::awakeFromNib() {
  buildCard();
  auto self = selfAs<ShareAlertView>();
  centerLayoutY_ = ui::LayoutConstraint::create(self);
  contentView_->setCornerRadius(kCardRadius);
  contentView_->setClipsToBounds(true);
  inputTextView_->setBorderWidth(1);
  inputTextView_->setBorderColor(ui::Color::white(0.8));
  inputTextView_->setCornerRadius(3);
  inputTextView_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self));
  inputTextView_->setPlaceholderColor(ui::Color::white(0.6));
  inputTextView_->setPlaceholder(shareTexts::kNotePlaceholder);
  cancel_->addTarget(self, &ShareAlertView::onclickCancelBtn, ui::Control::TouchUpInside);
  send_->addTarget(self, &ShareAlertView::onclickSendBtn, ui::Control::TouchUpInside);
}

void ShareAlertView::layoutSubviews() {
  const ui::Rect area = bounds();
  contentView_->setFrame({(area.width() - kCardWidth) / 2,
                          area.height() / 2 - centerLayoutY_->constant() - kCardHeight / 2, kCardWidth, kCardHeight});
  base::logDebug() << "shareAlert====" << subviews().size() << " subviews, card at " << contentView_->frame().minY();
}

void ShareAlertView::touchesBegan(const ui::Touch&) { endEditing(true); }

void ShareAlertView::textViewDidChange(ui::TextView& textView) {
  // A paste may bring far more at once; the cut never splits a character.
  if (base::text::utf16Length(textView.text()) > kMaxNoteLength)
    textView.setText(base::text::truncatedToUtf16Length(textView.text(), kMaxNoteLength));
}

void ShareAlertView::onclickCancelBtn(ui::Button&) {
  if (!cancelBtnBlock) return;
  showHint(shareTexts::kCancelled);
  auto keep = shared_from_this();
  removeFromSuperview();
  cancelBtnBlock();
}

void ShareAlertView::onclickSendBtn(ui::Button&) {
  if (!sendBtnBlock) return;
  auto keep = shared_from_this();
  const std::string note = inputTextView_->text();
  endEditing(true);
  sendBtnBlock(note);
}

void ShareAlertView::showHint(const std::string& text) { UIViewControllerHUD::showHint(text); }
