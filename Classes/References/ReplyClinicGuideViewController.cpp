/*
 * Shows the comments of a guide with an input bar at the bottom that rides up with the keyboard.
 * CommentListController does the listing and sending, set up by kGuideComments, while this class
 * adds the bar, the dimming cover behind it and the tests a text must pass. The keyboard's notice
 * raises the bar and shows the cover; a tap on the cover undoes both. keyboardHeight_ links these
 * paths with layout, so a layout pass in between keeps the bar where it belongs.
 */
#include "References/ReplyClinicGuideViewController.h"

#include <algorithm>

#include "References/ReferencesTexts.h"
#include "Tool/BasicFunctions.h"
#include "Tool/NSStringZV.h"
#include "Tool/UIColorExtension.h"
#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"

namespace {

namespace guideCommentsTexts = ReferencesTexts::GuideComments;

constexpr const char* kAccent = "#0dc3ce";

// Designated initialisers must follow the order in which Kind declares its fields, so a new entry
// goes at its declared place, not at the end.
const CommentListController::Kind kGuideComments = {
    .board = CommentBoard::Guides,
    .title = nullptr,
    .praiseType = CommentCell::kGuidePraise,
    .loadRefused = guideCommentsTexts::kLoadRefused,
    .loadFailed = guideCommentsTexts::kLoadFailed,
    .loadMessageSeconds = 0.8,
    .sendRefused = guideCommentsTexts::kSendRefused,
    .answersWithoutId = false,
    .loadingWhileSending = true,
};

// A text that does not parse as a colour gives grey instead of failing.
ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::grayColor()); }

}  // namespace

ReplyClinicGuideViewController::ReplyClinicGuideViewController() : CommentListController(kGuideComments) {}

void ReplyClinicGuideViewController::viewDidLoad() {
  CommentListController::viewDidLoad();
  auto self = selfAs<ReplyClinicGuideViewController>();
  auto weak = weakSelf<ReplyClinicGuideViewController>();
  // The cover is added before the bar, so the bar lies above it from the start.
  addCover();

  auto bar = CommenView::commentView();
  superView_ = bar;
  superView_->setBackgroundColor(ui::Color::whiteColor());
  commentView_ = bar->inputView();
  tfComment_ = bar->tfComment();
  tfComment_->setPlaceholder(guideCommentsTexts::kPlaceholder);
  tfComment_->setPlaceholderColor(hex("#999999"));
  tfComment_->setFont(ui::Font::systemFont(14));
  sendButton_ = ui::Button::create(ui::Button::Type::Custom);
  sendButton_->setTitle(std::string(guideCommentsTexts::kSend));
  sendButton_->setTitleColor(hex(kAccent));
  sendButton_->titleLabel()->setFont(ui::Font::systemFont(14));
  // The target is taken as CommentListController because commentAction is a member of that class.
  sendButton_->addTarget(selfAs<CommentListController>(), &CommentListController::commentAction,
                         ui::Control::TouchUpInside);
  superView_->addSubview(sendButton_);
  // Taps on the bar stop there, and never reach the cover.
  superView_->addGestureRecognizer(ui::TapGestureRecognizer::create());
  view()->addSubview(superView_);

  // The observer holds the screen weakly: a strong capture would let the notification center keep
  // a closed screen alive.
  base::NotificationCenter::defaultCenter().addObserver(
      std::weak_ptr<void>(self), ui::Keyboard::kWillChangeFrameNotification, [weak](const base::Notification& note) {
        if (auto screen = weak.lock()) screen->keyboardWillChangeFrame(note.userInfo);
      });
  // Loading starts last, when the bar and the keyboard observer are already in place.
  startLoading();
}

void ReplyClinicGuideViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // Layout can run before the table exists; there is nothing to place then.
  if (!tbComment_) return;
  const ui::Rect bounds = view()->bounds();
  // The table leaves room for the bar alone and does not shrink for the keyboard. The clamp keeps
  // its height from going negative in a view lower than the bar.
  tbComment_->setFrame({0, 0, bounds.width(), std::max(0.0, bounds.height() - kBarHeight)});
  cover_->setFrame(bounds);
  placeBarOver(keyboardHeight_);
}

// Measures up from the view's bottom edge: in a view 600 high with a keyboard of 250, the bar's
// top is at 350 less kBarHeight; with 0 it rests on the bottom edge.
void ReplyClinicGuideViewController::placeBarOver(double keyboardHeight) {
  const ui::Rect bounds = view()->bounds();
  placeBar({0, bounds.height() - kBarHeight - keyboardHeight, bounds.width(), kBarHeight});
}

// ---- The keyboard and the bar ----

void ReplyClinicGuideViewController::keyboardWillChangeFrame(const base::Value& userInfo) {
  // A notice that does not say where the keyboard goes moves nothing; nor does its leaving.
  const base::Value& end = base::member(userInfo, ui::Keyboard::kFrameEndKey);
  // The first responder test keeps a keyboard raised for some other field from moving this bar.
  if (!end.is_array() || end.size() != 4 || !tfComment_->isFirstResponder()) return;
  const ui::Rect frame = ui::Keyboard::frameEnd(userInfo);
  // On a screen 800 high, a frame starting at 800 is a keyboard going away and is ignored, while
  // one starting at 550 lifts the bar. Lowering it is left to coverAction.
  if (frame.minY() >= ui::Screen::main().bounds().height()) return;
  keyboardHeight_ = frame.height();
  // Made transparent before it is unhidden, so the cover fades in rather than flashing up.
  cover_->setAlpha(0);
  // The order matters: the cover goes over the list first, then the bar over the cover, so that
  // the field and the send button stay reachable.
  view()->bringSubviewToFront(cover_);
  view()->bringSubviewToFront(superView_);
  auto self = selfAs<ReplyClinicGuideViewController>();
  cover_->setHidden(false);
  ui::View::animate(kKeyboardSeconds, [self] {
    self->superView_->setHidden(false);
    self->cover_->setAlpha(kCoverAlpha);
    self->placeBarOver(self->keyboardHeight_);
  });
}

void ReplyClinicGuideViewController::coverAction() {
  resetTargetIfBlank();
  view()->endEditing(true);
  // Cleared so that a later layout pass does not lift the bar again for a keyboard that is gone.
  keyboardHeight_ = 0;
  auto self = selfAs<ReplyClinicGuideViewController>();
  ui::View::animate(
      kKeyboardSeconds,
      [self] {
        self->cover_->setAlpha(0);
        // The bar is lowered here because keyboardWillChangeFrame ignores the leaving keyboard.
        // The cover is hidden only once its fade has ended.
        self->placeBarOver(0);
      },
      [self](bool) { self->cover_->setHidden(true); });
}

// ---- Sending ----

bool ReplyClinicGuideViewController::maySend(const std::string& text, const CommentTarget& target) {
  // The first failing test decides which message is shown, so a blank reply to oneself is reported
  // as blank.
  if (NSStringZV::empty(text)) return refuse(guideCommentsTexts::kBlank);
  if (target.toUserid == pid()) return refuse(guideCommentsTexts::kSelfReply);
  // A text of exactly kLongestText, as textLimitLength counts it, still passes.
  if (textLimitLength(text) > kLongestText) {
    showPromptAlert(guideCommentsTexts::kTooLong);
    return false;
  }
  return true;
}
