/*
 * Builds the comment bar and moves, sizes and checks it. lift() and drop() slide it with the
 * keyboard through the view's transform, while fit() and reset() change its frame, so those two go
 * through showAt(), which takes the lift out of the frame first. lift() also stores the keyboard
 * height that fit() subtracts, so it has to run before fit() for the bar to clear the keyboard.
 * check() reads the input, reports a refusal in the HUD and may shorten the text.
 */
#include "Circle/CircleCommentBar.h"

#include <algorithm>
#include <limits>

#include "Circle/CircleKeys.h"
#include "Circle/CircleTexts.h"
#include "Tool/BasicFunctions.h"
#include "Tool/HudHelper.h"
#include "Tool/NSStringZV.h"
#include "Tool/PlaceholderTextView.h"
#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Keyboard.h"
#include "ui/Screen.h"

namespace circleTexts = CircleTexts;

namespace {
constexpr double kInputX = 7;
constexpr double kInputY = 5;
constexpr double kInputRoom = 80;
constexpr double kInputHeight = 33;
constexpr double kTallInput = 70;
// Both rooms run from the bar's top and leave the same 63 below it as the first frame does: 143 -
// 80 at the tallest, 73 - 10 while growing, kBottomRoom - kHeight = 106 - 43 at first. Changing
// one alone makes the bar jump between sizes.
constexpr double kTallRoom = 143;
constexpr double kGrowthRoom = 73;
constexpr double kPadding = 10;
constexpr double kSendWidth = 60;
constexpr double kBorder = 0.65;
constexpr double kCorner = 6;
constexpr double kFontSize = 14;
constexpr double kEmptyMessageSeconds = 0.5;
constexpr double kLongMessageSeconds = 1.0;
const ui::Color kLine = ui::Color::rgba(0.8, 0.8, 0.8, 1);

// Puts `view` where it shows at `frame`, through the translation that lifts it over the
// keyboard: the frame is where the bar shows, not where it stood before the lift.
void showAt(ui::View& view, ui::Rect frame) {
  // With a lift of -300, a bar wanted at y 377 is given the frame y 677, and the translation
  // brings it back to 377.
  const ui::Transform lift = view.transform();
  view.setFrame(frame.offsetBy(-lift.tx, -lift.ty));
}
}  // namespace

std::shared_ptr<CircleCommentBar> CircleCommentBar::create(const std::shared_ptr<CircleCommentBarDelegate>& delegate) {
  const ui::Rect screen = ui::Screen::main().bounds();
  auto bar = std::make_shared<CircleCommentBar>();
  bar->view_ = ui::View::create({0, screen.height() - kBottomRoom, screen.width(), kHeight});
  bar->view_->setBackgroundColor(ui::Color::whiteColor());
  bar->view_->setBorderColor(kLine);
  bar->view_->setBorderWidth(kBorder);
  bar->input_ = PlaceholderTextView::create({kInputX, kInputY, screen.width() - kInputRoom, kInputHeight});
  bar->input_->setBorderColor(kLine);
  bar->input_->setBorderWidth(kBorder);
  bar->input_->setCornerRadius(kCorner);
  bar->input_->setFont(ui::Font::systemFont(kFontSize));
  // The input and the button's action both hold the delegate weakly, so the bar does not keep it
  // alive; a tap after it has gone does nothing.
  bar->input_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(delegate));
  bar->input_->setPlaceholderColor(ui::Color::grayColor());
  bar->view_->addSubview(bar->input_);
  const ui::Rect input = bar->input_->frame();
  bar->send_ =
      ui::Button::create(ui::Button::Type::System, {input.x() + input.width() + 5, kInputY, kSendWidth, kInputHeight});
  bar->send_->setBorderColor(kLine);
  bar->send_->setBorderWidth(kBorder);
  bar->send_->setCornerRadius(kCorner);
  bar->send_->setTitle(circleTexts::kSendComment, ui::Control::Normal);
  bar->send_->setTag(CircleKeys::kSendCommentTag);
  bar->send_->setTintColor(ui::Color::lightGrayColor());
  bar->send_->setBackgroundImage(ui::Image::named(CircleKeys::kSendCommentImage), ui::Control::Normal);
  bar->send_->addAction(
      [weak = std::weak_ptr<CircleCommentBarDelegate>(delegate)](ui::Control& control) {
        auto owner = weak.lock();
        auto* button = dynamic_cast<ui::Button*>(&control);
        if (owner && button) owner->commentBarSend(*button);
      },
      ui::Control::TouchUpInside);
  bar->view_->addSubview(bar->send_);
  return bar;
}

void CircleCommentBar::lift(const base::Notification& notice) {
  const double height = ui::Keyboard::frameEnd(notice.userInfo).height();
  const double duration = base::doubleValue(base::member(notice.userInfo, ui::Keyboard::kDurationKey));
  keyboardHeight_ = height;
  // The block holds its own reference to the view, so the animation does not depend on the bar
  // living on. The translation is absolute: a second notice with another height replaces the lift
  // and does not add to it.
  auto bar = view_;
  ui::View::animate(duration, [bar, height] { bar->setTransform(ui::Transform::translation(0, -height)); });
}

void CircleCommentBar::drop(const base::Notification& notice) const {
  const double duration = base::doubleValue(base::member(notice.userInfo, ui::Keyboard::kDurationKey));
  auto bar = view_;
  ui::View::animate(duration, [bar] { bar->setTransform(ui::Transform::identity()); });
}

void CircleCommentBar::fit() {
  if (tallest_) return;
  const ui::Rect screen = ui::Screen::main().bounds();
  const double width = input_->frame().width();
  const ui::Size fits = input_->sizeThatFits({width, std::numeric_limits<double>::max()});
  if (fits.height > kTallest) {
    showAt(*view_, {0, screen.height() - keyboardHeight_ - kTallRoom, screen.width(), kTallest});
    input_->setFrame({kInputX, kInputY, screen.width() - kInputRoom, kTallInput});
    tallest_ = true;
    return;
  }
  // For a text 50 tall, a screen of 800 and a keyboard of 300, the top is 800 - 300 - 50 - 73 =
  // 377 and the height 60: the bottom stays at 437 and growth goes upwards.
  showAt(*view_,
         {0, screen.height() - keyboardHeight_ - fits.height - kGrowthRoom, screen.width(), fits.height + kPadding});
  // A fit narrower than the input is ignored, so a short text does not shrink it away from the
  // send button.
  input_->setFrame({kInputX, kInputY, std::max(fits.width, width), fits.height});
}

void CircleCommentBar::reset() const {
  const ui::Rect screen = ui::Screen::main().bounds();
  showAt(*view_, {0, screen.height() - kBottomRoom, screen.width(), kHeight});
  input_->setFrame({kInputX, kInputY, screen.width() - kInputRoom, kInputHeight});
}

// A free text: trimmed by the blank rule, its characters as typed.
std::string CircleCommentBar::comment() const { return base::text::trimmingBlank(input_->text()); }

CircleCommentBar::Check CircleCommentBar::check(double longMessageSeconds) const {
  const std::string text = input_->text();
  if (text.empty() || NSStringZV::empty(text)) {
    HudHelper::showError(circleTexts::kEmptyComment);
    base::dispatch::after(kEmptyMessageSeconds, [] { HudHelper::hideHUD(); });
    return text.empty() ? Check::Empty : Check::Blank;
  }
  // The length counts the trimmed comment, and exactly kLongestComment passes. The cut below works
  // on the untrimmed text in UTF-16 units, a separate measure, so a text refused here is left as
  // it is when it has no more than 200 units.
  if (chineseTextLength(comment()) > kLongestComment) {
    HudHelper::showError(circleTexts::kCommentTooLong);
    base::dispatch::after(longMessageSeconds, [] { HudHelper::hideHUD(); });
    const auto longest = static_cast<std::size_t>(kLongestComment);
    if (base::text::utf16Length(text) > longest) input_->setText(base::text::truncatedToUtf16Length(text, longest));
    return Check::TooLong;
  }
  return Check::Accepted;
}

bool CircleCommentBar::accepts() const { return check(kLongMessageSeconds) == Check::Accepted; }
