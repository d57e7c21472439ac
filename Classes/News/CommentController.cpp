/*
 * Runs the comment screen of one article: on top of the inherited list it adds a strip with a
 * write and a share button, a one-line bar, and the panel for a new comment. viewDidLoad builds
 * all of these before loading starts. Bar and panel wait below the bottom edge;
 * keyboardWillChangeFrame raises the one being edited, tapsAction lowers it, and both do so by
 * changing a constraint's constant and calling layoutBars. The panel's text is restored as a draft
 * on appearing and stored on leaving. The panel's comments go out through nameCommentAction, the
 * bar's through the inherited commentAction.
 */
#include "News/CommentController.h"

#include "News/CommentComposer.h"
#include "News/CommentDraft.h"
#include "News/CommentSends.h"
#include "News/NewsKeys.h"
#include "News/NewsTexts.h"
#include "News/ShareView.h"
#include "Tool/HudHelper.h"
#include "Tool/NSStringZV.h"
#include "Tool/UIColorExtension.h"
#include "Tool/UIViewControllerDismissKeyboard.h"
#include "base/Activity.h"
#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "services/Share.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/RemoteImage.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

namespace {

namespace commentsTexts = NewsTexts::Comments;

// What sets this list apart from others built on CommentListController. praiseType picks the news
// code 0, not the guides' 1, so praises are counted as praises of news comments.
const CommentListController::Kind kArticleComments = {
    .board = CommentBoard::Articles,
    .title = commentsTexts::kTitle,
    .praiseType = CommentCell::kNewsPraise,
    .loadRefused = commentsTexts::kLoadRefused,
    .loadFailed = commentsTexts::kLoadFailed,
    .loadMessageSeconds = CommentListController::kMessageSeconds,
    .sendRefused = commentsTexts::kSendRefused,
    .answersWithoutId = true,
    .loadingWhileSending = false,
};

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::grayColor()); }

void showFor(bool error, const std::string& text) {
  if (error)
    HudHelper::showError(text);
  else
    HudHelper::showSuccess(text);
  base::dispatch::after(CommentController::kMessageSeconds, [] { HudHelper::hideHUD(); });
}

std::shared_ptr<ui::Button> stripButton(const char* title) {
  auto button = ui::Button::create(ui::Button::Type::Custom);
  button->setTitle(std::string(title));
  button->setTitleColor(hex("#555555"));
  button->titleLabel()->setFont(ui::Font::systemFont(14));
  return button;
}

// Taps on the bar and the panel stop there, and never reach the cover.
void absorbTaps(ui::View& view) { view.addGestureRecognizer(ui::TapGestureRecognizer::create()); }

}  // namespace

CommentController::CommentController() : CommentListController(kArticleComments) {}

void CommentController::viewDidLoad() {
  CommentListController::viewDidLoad();
  UIViewControllerDismissKeyboard::setupForDismissKeyboard(*this);
  auto self = selfAs<CommentController>();
  auto weak = weakSelf<CommentController>();

  strip_ = ui::View::create();
  strip_->setBackgroundColor(hex("#f8f8f8"));
  writeBtn_ = stripButton(commentsTexts::kWrite);
  writeBtn_->addTarget(self, &CommentController::nonameCommentAction, ui::Control::TouchUpInside);
  shareBtn_ = stripButton(commentsTexts::kShare);
  shareBtn_->addTarget(self, &CommentController::shareAction, ui::Control::TouchUpInside);
  strip_->addSubview(writeBtn_);
  strip_->addSubview(shareBtn_);
  view()->addSubview(strip_);

  addCover();

  superView_ = ui::View::create();
  superView_->setBackgroundColor(ui::Color::whiteColor());
  superView_->setBorderWidth(0.5);
  superView_->setBorderColor(hex("#999999"));
  commentView_ = ui::View::create();
  commentView_->setCornerRadius(3);
  commentView_->setBorderWidth(0.5);
  commentView_->setBorderColor(ui::Color::white(0.8));
  tfComment_ = ui::TextField::create();
  tfComment_->setPlaceholder(commentsTexts::kPlaceholder);
  tfComment_->setPlaceholderColor(hex("#999999"));
  tfComment_->setFont(ui::Font::systemFont(14));
  tfComment_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
  commentView_->addSubview(tfComment_);
  superView_->addSubview(commentView_);
  sendButton_ = stripButton(commentsTexts::kSend);
  // The bar's sending lives in the base class, so the target is passed as that type to match the
  // member pointer. The panel's two buttons go to nameCommentAction instead.
  sendButton_->addTarget(selfAs<CommentListController>(), &CommentListController::commentAction,
                         ui::Control::TouchUpInside);
  superView_->addSubview(sendButton_);
  absorbTaps(*superView_);
  view()->addSubview(superView_);
  subCommentViewH_ = ui::LayoutConstraint::create(view(), kBarHeight);
  // The bar's height with a minus sign puts its top exactly at the view's bottom edge, so it
  // starts out of sight. These two constraints act as stored numbers that layoutBars reads.
  subCommentViewMaxY_ = ui::LayoutConstraint::create(view(), -kBarHeight);

  nonameView_ = CommentComposer::create();
  nonameView_->tvComment()->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self));
  nonameView_->btnRealName()->addTarget(self, &CommentController::nameCommentAction, ui::Control::TouchUpInside);
  nonameView_->btnNameNone()->addTarget(self, &CommentController::nameCommentAction, ui::Control::TouchUpInside);
  absorbTaps(*nonameView_);
  view()->addSubview(nonameView_);
  // The article and user ids are looked up at each call, not fixed here, so a later change of
  // either is seen. The weak pointer keeps the panel, which the screen owns, from owning the
  // screen in turn; once the screen is gone the answer is an empty string.
  CommentSends::watchEdits(
      *nonameView_,
      [weak] {
        auto screen = weak.lock();
        return screen ? screen->articleModel_.id : std::string();
      },
      [weak] {
        auto screen = weak.lock();
        return screen ? screen->pid() : std::string();
      });

  auto& center = base::NotificationCenter::defaultCenter();
  center.addObserver(std::weak_ptr<void>(self), ui::Keyboard::kWillChangeFrameNotification,
                     [weak](const base::Notification& note) {
                       if (auto screen = weak.lock()) screen->keyboardWillChangeFrame(note.userInfo);
                     });
  center.addObserver(std::weak_ptr<void>(self), ui::TextField::kTextDidChangeNotification,
                     [weak](const base::Notification&) {
                       if (auto screen = weak.lock()) screen->textFieldDidChange();
                     });
  // Comes last, when the views and observers that an answer may touch are in place.
  startLoading();
}

void CommentController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  // Runs before the draft is read and before restoredDraft_ is overwritten, because it needs the
  // text restored at the previous appearance.
  CommentSends::dropIfTakenElsewhere(*nonameView_, articleModel_.id, pid(), restoredDraft_);
  const auto draft = commentDraft(articleModel_.id, pid());
  const std::string restored = draft && !NSStringZV::empty(*draft) ? *draft : std::string();
  if (!restored.empty()) {
    nonameView_->tvComment()->setText(restored);
    // The counter is set by hand here, in the same UTF-16 units that textChanged counts.
    nonameView_->showCount(base::text::utf16Length(restored));
    restoredDraft_ = restored;
  }
  // Where no draft holds it, a comment sent without an answer is offered in its place.
  CommentSends::settleRestored(nonameView_, articleModel_.id, pid(), restored, toldMayBePublished_);
}

void CommentController::viewWillDisappear(bool animated) {
  CommentListController::viewWillDisappear(animated);
  // Hands the current count to the opener on the way out, whether or not a comment was sent.
  if (backResumeBlock_) backResumeBlock_(commentCount_);
  storeDraft();
}

void CommentController::viewDidDisappear(bool animated) {
  BasicViewController::viewDidDisappear(animated);
  // Lowers a keyboard still up after the screen has left. If the panel was being edited, the end
  // of that animation stores the draft once more.
  tapsAction();
}

void CommentController::comeBack() {
  tapsAction();
  auto weak = weakSelf<CommentController>();
  // The screen changes once the keyboard has gone.
  auto activity = base::activity::begin(base::activity::Kind::Clock);
  // The closure holds the activity, so it lasts until the delay has run out. The screen is held
  // weakly: if it goes away in the meantime, nothing is popped.
  base::dispatch::after(kKeyboardSeconds, [weak, activity] {
    auto screen = weak.lock();
    if (!screen) return;
    if (auto navigation = screen->navigationController()) navigation->popViewControllerAnimated(true);
  });
}

void CommentController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // A layout pass can come before the table exists; layoutBars would then use null views.
  if (!tbComment_) return;
  layoutBars();
}

// Sets every frame from the view's bounds and the stored constants, so whoever changes a constant
// must call this afterwards. The table ends where the strip begins, while the cover spans the
// whole view, strip included.
void CommentController::layoutBars() {
  const ui::Rect bounds = view()->bounds();
  const double width = bounds.width();
  tbComment_->setFrame({0, 0, width, bounds.height() - kStripHeight});
  strip_->setFrame({0, bounds.height() - kStripHeight, width, kStripHeight});
  writeBtn_->setFrame({0, 0, width / 2, kStripHeight});
  shareBtn_->setFrame({width / 2, 0, width / 2, kStripHeight});
  cover_->setFrame(bounds);
  const double barHeight = subCommentViewH_->constant();
  // With a view 568 high, a bar of 50 and a keyboard of 216, the top is 568 - 216 - 50 = 302. At
  // rest the constant is -50 and the top 568, just out of sight.
  placeBar({0, bounds.height() - subCommentViewMaxY_->constant() - barHeight, width, barHeight});
  nonameView_->place(bounds);
}

// ---- The keyboard, the bar and the panel ----

void CommentController::keyboardWillChangeFrame(const base::Value& userInfo) {
  // A notice that does not say where the keyboard goes moves nothing.
  const base::Value& end = base::member(userInfo, ui::Keyboard::kFrameEndKey);
  if (!end.is_array() || end.size() != 4) return;
  const double height = ui::Keyboard::frameEnd(userInfo).height();
  view()->bringSubviewToFront(cover_);
  view()->bringSubviewToFront(superView_);
  auto self = selfAs<CommentController>();
  // Only the text that has the focus is raised; with neither focused, no constant changes. The new
  // constant is set before layoutBars, which reads it, and both happen inside the block so that
  // the move is animated.
  if (nonameView_->tvComment()->isFirstResponder()) {
    ui::View::animate(
        kKeyboardSeconds,
        [self, height] {
          self->cover_->setAlpha(kCoverAlpha);
          self->view()->bringSubviewToFront(self->nonameView_);
          self->nonameView_->bottom()->setConstant(height);
          self->layoutBars();
        },
        [self](bool) { self->cover_->setHidden(false); });
  } else if (tfComment_->isFirstResponder()) {
    ui::View::animate(
        kKeyboardSeconds,
        [self, height] {
          self->cover_->setAlpha(kCoverAlpha);
          self->subCommentViewMaxY_->setConstant(height);
          self->view()->bringSubviewToFront(self->superView_);
          self->layoutBars();
        },
        [self](bool) {
          self->superView_->setHidden(false);
          self->cover_->setHidden(false);
        });
  }
}

// Puts away whichever of panel and bar is being edited, and does nothing to either when neither
// has the focus. The focus is tested before it is resigned, since afterwards the test could no
// longer tell which one to lower.
void CommentController::tapsAction() {
  if (!tbComment_) return;
  resetTargetIfBlank();
  auto self = selfAs<CommentController>();
  if (nonameView_->tvComment()->isFirstResponder()) {
    nonameView_->tvComment()->resignFirstResponder();
    ui::View::animate(
        kKeyboardSeconds,
        [self] {
          self->cover_->setAlpha(0);
          self->view()->bringSubviewToFront(self->nonameView_);
          // Uses the panel's present height, not the resting one: a panel grown to 101 needs -101.
          // With -82 its upper 19 points would stay visible above the bottom edge.
          self->nonameView_->bottom()->setConstant(-self->nonameView_->nonameViewHeight()->constant());
          self->layoutBars();
        },
        [self](bool) {
          self->cover_->setHidden(true);
          // Stored when the panel is down, so a text left by tapping away survives even if the
          // screen stays open.
          self->storeDraft();
        });
  } else if (tfComment_->isFirstResponder()) {
    tfComment_->resignFirstResponder();
    ui::View::animate(
        kKeyboardSeconds,
        [self] {
          self->cover_->setAlpha(0);
          self->view()->bringSubviewToFront(self->superView_);
          self->subCommentViewMaxY_->setConstant(-self->subCommentViewH_->constant());
          self->layoutBars();
        },
        [self](bool) { self->cover_->setHidden(true); });
  }
}

void CommentController::nonameCommentAction() { nonameView_->tvComment()->becomeFirstResponder(); }

bool CommentController::shouldChangeTextInRange(ui::TextView&, base::text::Range, const std::string& replacement) {
  // Refuses a change that is exactly one line break, which is what the return key types. A pasted
  // text with line breaks among other characters passes, as does a deletion.
  return replacement != "\n";
}

void CommentController::textViewDidChange(ui::TextView&) { nonameView_->textChanged(); }

// Holds the bar's text to the panel's limit of 150 UTF-16 units and shows its length in the
// panel's counter. The notification's sender is not looked at; the text is read from tfComment_
// itself.
void CommentController::textFieldDidChange() {
  const std::string text = tfComment_->text();
  const std::size_t length = base::text::utf16Length(text);
  nonameView_->showCount(length);
  if (length <= CommentComposer::kLongestText) return;
  tfComment_->setText(base::text::truncatedToUtf16Length(text, CommentComposer::kLongestText));
  nonameView_->showCount(CommentComposer::kLongestText);
}

void CommentController::textFieldDidEndEditing(ui::TextField& textField) {
  // Text ended in some other field is copied into the bar; for the bar's own field there is
  // nothing to copy.
  if (&textField != tfComment_.get()) tfComment_->setText(textField.text());
}

bool CommentController::textFieldShouldReturn(ui::TextField&) { return true; }

// The check for a text taken elsewhere comes first because it is given the panel and may change
// it, so the text is read only afterwards. leave is told of an empty text too, but
// storeCommentDraft is not, so an empty panel overwrites no stored draft here. The text is stored
// as typed, untrimmed.
void CommentController::storeDraft() {
  CommentSends::dropIfTakenElsewhere(*nonameView_, articleModel_.id, pid(), restoredDraft_);
  const std::string text = nonameView_->tvComment()->text();
  CommentSends::leave(articleModel_.id, pid(), text);
  if (NSStringZV::empty(text)) return;
  storeCommentDraft(articleModel_.id, pid(), text);
}

// ---- Sending ----

bool CommentController::maySend(const std::string& text, const CommentTarget& target) {
  // Checked before the blank text, so replying to oneself gets the self-reply message even when
  // nothing has been typed.
  if (target.toUserid == pid()) return refuse(commentsTexts::kSelfReply);
  if (NSStringZV::empty(text)) return refuse(commentsTexts::kBlank);
  return true;
}

void CommentController::nameCommentAction(ui::Button& sender) {
  // Both buttons go off before anything else, so a second tap cannot send the same comment again
  // while the answer is awaited. Each path that ends with the screen still alive turns them on
  // again.
  nonameView_->setSendEnabled(false);
  // This text is already trimmed, so one made only of spaces or line breaks counts as blank and is
  // not sent.
  const std::string text = nonameView_->comment();
  if (NSStringZV::empty(text)) {
    nonameView_->setSendEnabled(true);
    return showFor(true, commentsTexts::kBlank);
  }
  auto weak = weakSelf<CommentController>();
  // The answer may come after the screen has gone; the weak pointer then ends the callback without
  // touching any view.
  CommentSends::send(articleModel_.id, pid(), text, CommentComposer::levelOf(sender), commentsTexts::kSendRefused,
                     [weak](bool taken, const std::string& words) {
                       auto screen = weak.lock();
                       if (!screen) return;
                       auto& composer = *screen->nonameView_;
                       if (!taken) {
                         composer.setSendEnabled(true);
                         // A refusal without words shows no message. In either case the text stays
                         // in the panel and can be sent again.
                         if (words.empty()) return;
                         return showFor(true, words);
                       }
                       composer.tvComment()->setText("");
                       composer.showCount(0);
                       // Comes before tapsAction, which reads the panel's height to know how far
                       // to lower it. It is not animated, so the height is settled by then.
                       composer.restHeights(false);
                       // The count is raised here without waiting for the reload: an article with
                       // 12 comments reports 13 to the opener at once.
                       ++screen->commentCount_;
                       if (screen->backResumeBlock_) screen->backResumeBlock_(screen->commentCount_);
                       screen->tapsAction();
                       screen->loadData(true);
                       showFor(false, commentsTexts::kSent);
                       composer.setSendEnabled(true);
                     });
}

// ---- Sharing ----

void CommentController::shareAction() {
  // A sheet still on screen makes another tap do nothing. One that was closed has no superview, so
  // a new sheet may open.
  if (shareView_ && shareView_->superview()) return;
  // Off while the picture loads, so repeated taps cannot open several sheets.
  shareBtn_->setEnabled(false);
  auto weak = weakSelf<CommentController>();
  ui::RemoteImage::load(articleModel_.image, [weak](std::shared_ptr<const ui::Image> picture) {
    auto screen = weak.lock();
    if (!screen) return;
    // Turned on before the checks below, so the button also works again when the screen has left
    // and later comes back.
    screen->shareBtn_->setEnabled(true);
    // A screen that has left while the picture was on its way opens no sheet.
    if (!screen->isViewLoaded() || !screen->view()->window()) return;
    // A picture that could not be loaded does not stop the sharing; the default icon takes its
    // place.
    if (!picture) picture = ui::Image::named(NewsKeys::kDefaultShareIcon);
    const ui::Rect bounds = ui::Screen::main().bounds();
    // The sheet's frame starts at the screen's full height, that is, just below the bottom edge.
    screen->shareView_ = ShareView::create({0, bounds.height(), bounds.width(), ShareView::kHeight});
    const ArticleModel& article = screen->articleModel_;
    screen->shareView_->presentSnsIconSheetView(screen, services::Share::shared()->appKey(), article.title, picture,
                                                article.title, article.image, article.url, article.id,
                                                std::weak_ptr<services::ShareDelegate>());
  });
}
