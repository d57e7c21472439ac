/*
 * Builds the sign-in card from fixed positions and image sizes, then passes touches on its two
 * buttons to handlers set from outside. The card holds no sign-in state: whoever shows it writes
 * the points into the labels and sets the handlers. It has to be made through create, which adds
 * the subviews after construction.
 */
#include "Mine/SignView.h"

#include "Tool/UIColorExtension.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

constexpr const char* kBackground = "signIn_bg";
constexpr const char* kCancelNormal = "cancel_normal";
constexpr const char* kCancelHighlighted = "cancel_heightlight";
constexpr const char* kSignNormal = "signIn_normal";
constexpr const char* kSignHighlighted = "signIn_hightlight";
constexpr const char* kSignDisabled = "signIn_selected";
constexpr const char* kTitle = "当前积分";
// This text and the one for the plus label stand in until the card's user sets real values through
// lbScore and lbPlus.
constexpr const char* kScorePlaceholder = "5000";
constexpr const char* kPlusPlaceholder = "+3";
constexpr double kPlusX = 172;

// A colour text that cannot be read gives black.
ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }

std::shared_ptr<ui::Label> label(ui::Rect frame, double size, const char* colour, const char* text) {
  auto made = ui::Label::create(frame);
  made->setFont(ui::Font::systemFont(size));
  made->setTextColor(hex(colour));
  made->setText(text);
  return made;
}

}  // namespace

// The subviews are added in a second step because addSubviews calls shared_from_this, which fails
// in a constructor, where no shared pointer owns the card yet. A card constructed directly has
// null buttons and labels.
std::shared_ptr<SignView> SignView::create(ui::Rect frame) {
  auto card = std::make_shared<SignView>(frame);
  card->addSubviews();
  return card;
}

SignView::SignView(ui::Rect frame) : ui::View(frame) { setBackgroundColor(ui::Color::whiteColor()); }

void SignView::addSubviews() {
  auto self = std::dynamic_pointer_cast<SignView>(shared_from_this());
  auto background = ui::ImageView::create(ui::Image::named(kBackground));
  // Without the image the background gets an empty frame.
  background->setFrame({{0, 0}, background->image() ? background->image()->size() : ui::Size{}});
  addSubview(background);

  btnCancel_ = ui::Button::create();
  btnCancel_->setBackgroundImage(ui::Image::named(kCancelNormal), ui::Control::Normal);
  btnCancel_->setBackgroundImage(ui::Image::named(kCancelHighlighted), ui::Control::Highlighted);
  // The button takes its image's size, so the image must be set first. The right edge stays 9
  // points inside the card: an image 30 wide starts at 309 - 9 - 30 = 270.
  const ui::Size cancelSize = btnCancel_->currentBackgroundImage()->size();
  btnCancel_->setFrame({kWidth - 9 - cancelSize.width, 9, cancelSize.width, cancelSize.height});
  btnCancel_->addTarget(self, &SignView::cancelAction, ui::Control::TouchUpInside);
  addSubview(btnCancel_);

  auto title = label({0, 38, kWidth, 22}, 22, "#9ba5a6", kTitle);
  title->setTextAlignment(ui::TextAlignment::Center);
  addSubview(title);

  lbScore_ = label({0, 73, kWidth, 31}, 31, "#0dc3ce", kScorePlaceholder);
  lbScore_->setTextAlignment(ui::TextAlignment::Center);
  addSubview(lbScore_);

  btnIndex_ = ui::Button::create();
  btnIndex_->setBackgroundImage(ui::Image::named(kSignNormal), ui::Control::Normal);
  btnIndex_->setBackgroundImage(ui::Image::named(kSignHighlighted), ui::Control::Highlighted);
  btnIndex_->setBackgroundImage(ui::Image::named(kSignDisabled), ui::Control::Disabled);
  const ui::Size signSize = btnIndex_->currentBackgroundImage()->size();
  // Centred and flush with the bottom edge: an image of 200 × 44 would start at (54.5, 154).
  btnIndex_->setFrame({(kWidth - signSize.width) / 2, kHeight - signSize.height, signSize.width, signSize.height});
  btnIndex_->addTarget(self, &SignView::signAction, ui::Control::TouchUpInside);
  addSubview(btnIndex_);

  // Added after the sign button, so it is drawn over it where the two overlap.
  lbPlus_ = label({kPlusX, kPlusY, kWidth - kPlusX, 21}, 15, "#f4b311", kPlusPlaceholder);
  addSubview(lbPlus_);
}

// Without a handler the touch has no effect; the handler receives the button itself and can change
// its state.
void SignView::signAction(ui::Button& button) {
  if (signResume_) signResume_(button);
}

void SignView::cancelAction(ui::Button& button) {
  if (cancelResume_) cancelResume_(button);
}
