/*
 * Shows one article in a web view, with a comment bar below it, a menu that slides in from the
 * right and a composer panel that rises with the keyboard. A finished page load asks the service
 * for the article's state, and the answer fills the comment badge, the collect icon and the praise
 * title. Collecting, praising and commenting first turn a visitor to the log-in; the next
 * appearance with an account then asks for the state again. Positions live in constraint constants
 * that the layout code turns into frames, so movements change a constant and lay out again. The
 * comment text is restored when the page appears and stored when it leaves or is destroyed.
 * Replies and timers hold the page weakly, while animations keep it alive until they end.
 */
#include "News/ConsultDetailController.h"

#include "Account/AccountScreens.h"
#include "Account/DoctorInfo.h"
#include "News/CommentComposer.h"
#include "News/CommentController.h"
#include "News/CommentDraft.h"
#include "News/CommentSends.h"
#include "News/NewsApi.h"
#include "News/NewsKeys.h"
#include "News/NewsTexts.h"
#include "News/ShareView.h"
#include "Tool/BadgeValueButton.h"
#include "Tool/HudHelper.h"
#include "Tool/NSStringZV.h"
#include "Tool/UIBarButtonItemZV.h"
#include "Tool/UIColorExtension.h"
#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "services/Analytics.h"
#include "services/Share.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RemoteImage.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/WebView.h"

namespace {

namespace newsDetailTexts = NewsTexts::Detail;
namespace newsKeys = NewsKeys;

// Comment counts up to this show no badge.
constexpr int kBadgeFrom = 11;
// Above this the badge shows a fixed text instead of the number: 99 shows "99", 100 shows
// kManyComments.
constexpr int kBadgeUpTo = 99;
// The badge's place is measured in the comment button's own coordinates; the negative y lifts it
// past the button's top edge.
constexpr double kBadgeX = 15;
constexpr double kBadgeY = -5;
constexpr double kMenuButtonHeight = 44;
constexpr double kSideButtonWidth = 60;
constexpr double kFieldInset = 8;
constexpr double kFieldHeight = 30;
constexpr double kCoverAlpha = 0.3;
constexpr double kComposerSeconds = 0.25;

// A text that does not parse as a colour gives gray, so callers need no check of their own.
ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::grayColor()); }

std::shared_ptr<ui::Button> barButton(const char* title) {
  auto button = ui::Button::create(ui::Button::Type::Custom);
  button->setTitle(std::string(title));
  button->setTitleColor(hex("#555555"));
  button->titleLabel()->setFont(ui::Font::systemFont(14));
  button->setBackgroundColor(ui::Color::whiteColor());
  return button;
}

// Takes down the message now on screen once it has had its time. It captures nothing of the page,
// so the message goes away even if the page closed meanwhile.
void hideLater() {
  base::dispatch::after(ConsultDetailController::kMessageSeconds, [] { HudHelper::hideHUD(); });
}

// A pending request holds the tapped button through this, so that a slow reply does not keep the
// button alive after its page has gone.
std::weak_ptr<ui::Button> weakButton(ui::Button& sender) {
  return sender.selfAs<ui::Button>();
}

// Reply handlers call this before they look at the answer, so the button works again after a
// failure as well as after a success.
void enable(const std::weak_ptr<ui::Button>& sender) {
  if (auto button = sender.lock()) button->setEnabled(true);
}

}  // namespace

// Only the state request uses this form, since it is also sent for visitors, who have no id and go
// as "0". The other requests turn visitors away first and send pid_ itself.
std::string ConsultDetailController::userID() const { return pid_.empty() ? "0" : pid_; }

// Builds the views without final frames, which viewDidLayoutSubviews sets. The order of addSubview
// is the stacking order: web view, bottom bar, menu, cover, composer. The article is requested
// last, when the delegate and the views its callbacks touch are in place.
void ConsultDetailController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  isCollect_ = false;
  needState_ = false;
  pid_ = DoctorInfo::doctorInfo().pid;
  home_ = true;
  setTitle(newsDetailTexts::kTitle);
  // The page and its bars stand under the navigation bar.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<ConsultDetailController>();

  collectIcon_ = UIBarButtonItemZV::buttonWithNorImage(newsKeys::kIconNormal, newsKeys::kIconNormalHighlight, self,
                                                       &ConsultDetailController::collectAction);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(collectIcon_));

  // These three serve as stored offsets that viewDidLayoutSubviews reads. The starting values put
  // the menu just past the right edge and let the web view fill the width.
  superViewFronRight_ = ui::LayoutConstraint::create(view(), -kMenuWidth);
  webViewFromLeft_ = ui::LayoutConstraint::create(view(), 0);
  webViewFromRight_ = ui::LayoutConstraint::create(view(), 0);

  webView_ = ui::WebView::create(view()->bounds());
  webView_->setScalesPageToFit(true);
  webView_->setDelegate(std::weak_ptr<ui::WebViewDelegate>(self));
  webView_->setUserInteractionEnabled(true);
  view()->addSubview(webView_);
  auto tap = ui::TapGestureRecognizer::create();
  std::weak_ptr<ConsultDetailController> weak = self;
  // The page owns the web view, which owns the gesture; a strong pointer here would close a circle
  // and the page would never be destroyed.
  tap->addAction([weak](ui::GestureRecognizer&) {
    if (auto page = weak.lock()) page->webViewTap();
  });
  webView_->addGestureRecognizer(tap);

  bottomBar_ = ui::View::create();
  bottomBar_->setBackgroundColor(hex("#e8e8e8"));
  view()->addSubview(bottomBar_);
  commentView_ = ui::View::create();
  commentView_->setBackgroundColor(ui::Color::whiteColor());
  tfComment_ = ui::TextField::create();
  tfComment_->setPlaceholder(NewsTexts::Comments::kPlaceholder);
  tfComment_->setFont(ui::Font::systemFont(14));
  commentView_->addSubview(tfComment_);
  // The field only opens the composer: a touch lands on the button over it.
  commentField_ = ui::Button::create(ui::Button::Type::Custom);
  commentField_->setAccessibilityLabel(NewsTexts::Comments::kPlaceholder);
  commentField_->addTarget(self, &ConsultDetailController::nonameCommentAction, ui::Control::TouchUpInside);
  commentView_->addSubview(commentField_);
  bottomBar_->addSubview(commentView_);
  commentBtn_ = barButton(newsDetailTexts::kComment);
  commentBtn_->addTarget(self, &ConsultDetailController::commentAction, ui::Control::TouchUpInside);
  bottomBar_->addSubview(commentBtn_);
  moreBtn_ = barButton(newsDetailTexts::kMore);
  moreBtn_->addTarget(self, &ConsultDetailController::moreAction, ui::Control::TouchUpInside);
  bottomBar_->addSubview(moreBtn_);

  menu_ = ui::View::create();
  menu_->setBackgroundColor(hex("#f9f9f9"));
  view()->addSubview(menu_);
  btnPraise_ = barButton(newsDetailTexts::kPraise);
  btnPraise_->addTarget(self, &ConsultDetailController::approveAction, ui::Control::TouchUpInside);
  btnCollect_ = barButton(newsDetailTexts::kCollect);
  btnCollect_->addTarget(self, &ConsultDetailController::collectionAction, ui::Control::TouchUpInside);
  btnShare_ = barButton(newsDetailTexts::kShare);
  btnShare_->addTarget(self, &ConsultDetailController::customShareAction, ui::Control::TouchUpInside);
  // The buttons are stacked 45 points apart but are 44 high, at y 0, 45 and 90, so a one-point
  // line of the menu's background separates them.
  double y = 0;
  for (const auto& button : {btnPraise_, btnCollect_, btnShare_}) {
    button->setFrame({0, y, kMenuWidth, kMenuButtonHeight});
    menu_->addSubview(button);
    y += kMenuButtonHeight + 1;
  }

  coverNoname_ = ui::View::create();
  coverNoname_->setBackgroundColor(ui::Color::blackColor());
  auto coverTap = ui::TapGestureRecognizer::create();
  coverTap->addAction([weak](ui::GestureRecognizer&) {
    if (auto page = weak.lock()) page->tapsAction();
  });
  coverNoname_->addGestureRecognizer(coverTap);
  view()->addSubview(coverNoname_);
  nonameView_ = CommentComposer::create();
  nonameView_->tvComment()->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self));
  nonameView_->btnRealName()->addTarget(self, &ConsultDetailController::commentTypeAction, ui::Control::TouchUpInside);
  nonameView_->btnNameNone()->addTarget(self, &ConsultDetailController::commentTypeAction, ui::Control::TouchUpInside);
  // Taps on the panel stop there and never reach the cover.
  nonameView_->addGestureRecognizer(ui::TapGestureRecognizer::create());
  view()->addSubview(nonameView_);
  // The two functions read the page at the time they are called, so they give the id of an account
  // logged in since. Once the page is gone they give an empty text.
  CommentSends::watchEdits(
      *nonameView_,
      [weak] {
        auto page = weak.lock();
        return page ? page->articleModel_.id : std::string();
      },
      [weak] {
        auto page = weak.lock();
        return page ? page->pid_ : std::string();
      });
  // Needs the bars, the field and the cover to exist already; it also leaves the cover hidden
  // until the keyboard comes up.
  initSubLayer();
  base::NotificationCenter::defaultCenter().addObserver(
      std::weak_ptr<void>(self), ui::Keyboard::kWillChangeFrameNotification, [weak](const base::Notification& note) {
        if (auto page = weak.lock()) page->keyboardWillChangeFrame(note.userInfo);
      });

  // A page that cannot be asked for fails as one that could not be fetched.
  webView_->loadRequest({.url = articleModel_.url, .timeoutInterval = kTimeout});
}

// Runs at the first showing and again when the page returns from a screen over it, so the account
// and the draft are read afresh here and not just once in viewDidLoad.
void ConsultDetailController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  pid_ = DoctorInfo::doctorInfo().pid;
  // needState_ is set by visitorLogin. If the visitor comes back without logging in it stays set,
  // and a later appearance with an account still asks for the state. The first showing leaves the
  // request to the finished page load.
  if (needState_ && !isVisitor()) {
    getState();
    needState_ = false;
  }
  // A visitor's draft is kept but not brought back here. The comment list shares the draft:
  // a comment sent from there took it away, so the composer empties rather than write it back.
  if (!isVisitor()) {
    const auto draft = commentDraft(articleModel_.id, pid_);
    const std::string text = draft && !NSStringZV::empty(*draft) ? *draft : std::string();
    nonameView_->tvComment()->setText(text);
    nonameView_->showCount(base::text::utf16Length(text));
    // Remembers what was put in the field. viewWillDisappear and the destructor pass it to
    // dropIfTakenElsewhere before they store the field's text.
    restoredDraft_ = text;
    CommentSends::settleRestored(nonameView_, articleModel_.id, pid_, text, toldMayBePublished_);
  }
  // A panel being typed in keeps its place over the keyboard. Otherwise it is parked below the
  // lower edge by a bottom constant of minus its own height, and the cover is hidden with it.
  if (!nonameView_->tvComment()->isFirstResponder()) {
    nonameView_->bottom()->setConstant(-nonameView_->nonameViewHeight()->constant());
    view()->bringSubviewToFront(nonameView_);
    layoutComposer();
    coverNoname_->setAlpha(0);
    coverNoname_->setHidden(true);
  }
}

// The order matters: dropIfTakenElsewhere gets the composer first, and the field's text is read
// only afterwards, so what is stored is the text as that call left it.
void ConsultDetailController::viewWillDisappear(bool animated) {
  BasicViewController::viewWillDisappear(animated);
  CommentSends::dropIfTakenElsewhere(*nonameView_, articleModel_.id, pid_, restoredDraft_);
  if (!isVisitor()) CommentSends::leave(articleModel_.id, pid_, nonameView_->tvComment()->text());
  storeCommentDraft(articleModel_.id, pid_, nonameView_->tvComment()->text());
}

// The composer is missing if the view was never loaded, and then there is nothing to store. Only
// members are used here, because no shared or weak pointer to the page can be obtained once its
// destructor runs.
ConsultDetailController::~ConsultDetailController() {
  if (!nonameView_) return;
  CommentSends::dropIfTakenElsewhere(*nonameView_, articleModel_.id, pid_, restoredDraft_);
  const std::string text = nonameView_->tvComment()->text();
  // A visitor's kept draft is not put in the field, so an empty field says nothing about it and
  // must not overwrite it.
  if (NSStringZV::empty(text) && isVisitor()) return;
  storeCommentDraft(articleModel_.id, pid_, text);
}

void ConsultDetailController::initSubLayer() {
  bottomBar_->setBorderWidth(0.5);
  bottomBar_->setBorderColor(hex("#b8b8ba"));
  bottomBar_->setClipsToBounds(true);
  commentView_->setBorderWidth(0.5);
  commentView_->setBorderColor(hex("#cccccc"));
  commentView_->setCornerRadius(5);
  commentView_->setClipsToBounds(true);
  tfComment_->setPlaceholderColor(hex("#999999"));
  coverNoname_->setAlpha(0);
  coverNoname_->setHidden(true);
}

void ConsultDetailController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // A layout pass can come before viewDidLoad has built the views; there is nothing to place then.
  if (!webView_) return;
  const ui::Rect bounds = view()->bounds();
  const double height = bounds.height() - kBarHeight;
  const double left = webViewFromLeft_->constant();
  // With the menu open, left is minus the menu's width and right is plus that width, so the web
  // view moves but keeps its size. For a 320-point screen and a menu of 100: x is -100 and the
  // width 320 + 100 - 100 = 320, so the article is not wrapped anew.
  webView_->setFrame({left, 0, bounds.width() - left - webViewFromRight_->constant(), height});
  // The cover is a subview of the web view, so it takes the bounds, which start at zero, and not
  // the shifted frame.
  if (coverView_) coverView_->setFrame(webView_->bounds());
  bottomBar_->setFrame({0, height, bounds.width(), kBarHeight});
  // What the two side buttons and the insets leave over: on a width of 320 that is 320 - 120 - 16
  // = 184.
  const double fieldWidth = bounds.width() - 2 * kSideButtonWidth - 2 * kFieldInset;
  commentView_->setFrame({kFieldInset, (kBarHeight - kFieldHeight) / 2, fieldWidth, kFieldHeight});
  tfComment_->setFrame({5, 0, fieldWidth - 10, kFieldHeight});
  commentField_->setFrame({0, 0, fieldWidth, kFieldHeight});
  // The button is a point narrower than its share and starts a point lower, so the bar's
  // background shows as thin lines beside and above it.
  commentBtn_->setFrame({bounds.width() - 2 * kSideButtonWidth, 1, kSideButtonWidth - 1, kBarHeight - 1});
  moreBtn_->setFrame({bounds.width() - kSideButtonWidth, 1, kSideButtonWidth, kBarHeight - 1});
  layoutComposer();
  // A constant of minus the menu's width gives x equal to the screen's width, just out of sight;
  // zero gives the screen's width less the menu's, fully shown.
  menu_->setFrame({bounds.width() - kMenuWidth - superViewFronRight_->constant(), 0, kMenuWidth, height});
}

// ---- The web page ----

void ConsultDetailController::webViewDidStartLoad(ui::WebView&) {
  // Collecting from the navigation bar waits until the article has loaded; a failed load leaves
  // the icon disabled.
  setIconEnabled(false);
  // A web view may report several starts for one page, one per frame. The flag lets only the first
  // add the loading view, and the matching finish or failure remove it once.
  if (pageLoading_) return;
  pageLoading_ = true;
  addLoading();
}

void ConsultDetailController::webViewDidFinishLoad(ui::WebView&) {
  setIconEnabled(true);
  if (pageLoading_) {
    pageLoading_ = false;
    removeLoading();
  }
  // Several finishes may be reported too, and each one asks for the state; the ticket in getState
  // lets only the latest request count.
  getState();
}

void ConsultDetailController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  if (pageLoading_) {
    pageLoading_ = false;
    removeLoading();
  }
  // The tagged view tells the reader of the failure. No state is asked for here, so the badge and
  // the titles stay as they were.
  addSubviewWithNoData(view(), kNetworkErrorTag);
  setIconEnabled(false);
}

void ConsultDetailController::setIconEnabled(bool enabled) {
  if (auto item = navigationItem()->rightBarButtonItem()) item->setEnabled(enabled);
}

// ---- The state ----

void ConsultDetailController::getState() {
  // Each request adds one loading view and its reply removes one. The removal comes before the
  // ticket check, so a reply that is dropped as outdated still takes its own away.
  addLoading();
  const RequestGeneration::Ticket ticket = stateTicket_.start();
  auto weak = weakSelf<ConsultDetailController>();
  NewsApi::articleState(articleModel_.id, userID(), [weak, ticket](const ApiAnswer<StateModel>& answer) {
    auto self = weak.lock();
    if (!self) return;
    self->removeLoading();
    // An older reply must not overwrite a newer one, for example a visitor's state arriving after
    // that of the account just logged in. A refused or failed request changes nothing and shows no
    // message.
    if (!self->stateTicket_.isLatest(ticket) || !answer.isAccepted()) return;
    const StateModel& state = answer.value();
    self->stateModel_ = state;
    self->showCommentCount(base::intValue(state.commNum));
    self->setCollected(state.colle);
    self->btnPraise_->setTitle(std::string(state.praise ? newsDetailTexts::kPraised : newsDetailTexts::kPraise));
  });
}

// Counts of 10 or less clear the badge, 11 to 99 show the number, and 100 or more the fixed text.
// The badge is made when it is first needed and kept afterwards, so a smaller count empties it and
// does not remove it.
void ConsultDetailController::showCommentCount(int count) {
  if (count < kBadgeFrom) {
    if (badgeBtn_) badgeBtn_->setBadgeValue(std::nullopt);
    return;
  }
  if (!badgeBtn_) {
    badgeBtn_ = BadgeValueButton::create();
    commentBtn_->addSubview(badgeBtn_);
  }
  badgeBtn_->setBadgeValue(count > kBadgeUpTo ? std::string(newsDetailTexts::kManyComments) : std::to_string(count));
  // Only the origin is changed; the size is read back after the value has been set.
  ui::Rect frame = badgeBtn_->frame();
  frame.origin = {kBadgeX, kBadgeY};
  badgeBtn_->setFrame(frame);
}

// Keeps the flag, the menu title and both images of the bar icon in step. collectionAction chooses
// between adding and removing by this flag, so a change to one without the others would make the
// next tap do the opposite of what is shown.
void ConsultDetailController::setCollected(bool collected) {
  isCollect_ = collected;
  btnCollect_->setTitle(std::string(collected ? newsDetailTexts::kCollected : newsDetailTexts::kCollect));
  collectIcon_->setBackgroundImage(ui::Image::named(collected ? newsKeys::kIconSelected : newsKeys::kIconNormal));
  collectIcon_->setBackgroundImage(
      ui::Image::named(collected ? newsKeys::kIconSelectedHighlight : newsKeys::kIconNormalHighlight),
      ui::Control::Highlighted);
}

// ---- Log-in, collect, praise, comments ----

void ConsultDetailController::visitorLogin() {
  auto login = AccountScreens::visitorLogin();
  // Makes the next viewWillAppear that finds an account ask for the state, because what is shown
  // so far was fetched for a visitor.
  needState_ = true;
  presentViewController(ui::NavigationController::create(login), true);
}

// The icon in the navigation bar sends the same request for collecting and removing, and the
// answer says which one happened. The button is disabled until the reply, so a second tap cannot
// toggle it back.
void ConsultDetailController::collectAction(ui::Button& sender) {
  if (isVisitor()) return visitorLogin();
  sender.setEnabled(false);
  auto button = weakButton(sender);
  auto weak = weakSelf<ConsultDetailController>();
  NewsApi::collectionAdd(articleModel_.id, pid_, [weak, button](const ApiAnswer<NewsApi::CollectToggle>& answer) {
    enable(button);
    if (!answer.isAccepted()) {
      HudHelper::showError(newsDetailTexts::kRequestFailed);
      return hideLater();
    }
    const bool collected = answer.value().collected;
    HudHelper::showSuccess(answer.value().msg);
    auto self = weak.lock();
    // With the page gone only the message is left to clear away; otherwise settleLater hides it.
    if (!self) return hideLater();
    // The icon changes at once here, while the menu's two actions leave the change to settleLater,
    // after the message.
    self->setCollected(collected);
    self->settleLater(collected, true);
  });
}

// The menu's button, unlike the bar icon, picks its request by the state last known to the page.
void ConsultDetailController::collectionAction(ui::Button& sender) {
  if (isVisitor()) return visitorLogin();
  if (isCollect_)
    cancelCollectionAction(sender);
  else
    collectionSureAction(sender);
}

void ConsultDetailController::collectionSureAction(ui::Button& sender) {
  sender.setEnabled(false);
  auto button = weakButton(sender);
  auto weak = weakSelf<ConsultDetailController>();
  NewsApi::collectionSure(articleModel_.id, pid_, [weak, button](const ApiAnswer<NewsApi::CollectToggle>& answer) {
    enable(button);
    if (!answer.isAccepted()) {
      // A proper refusal by the service gets its own words; a failed request and an unreadable
      // reply share the other text.
      HudHelper::showError(answer.isRefused() && !answer.isBadReply() ? newsDetailTexts::kCollectRefused
                                                                      : newsDetailTexts::kCollectFailed);
      return hideLater();
    }
    // The server toggles: an article collected meanwhile elsewhere is now removed.
    const bool collected = answer.value().collected;
    HudHelper::showSuccess(collected ? std::string(newsDetailTexts::kCollectDone) : answer.value().msg);
    if (auto self = weak.lock()) return self->settleLater(collected, false);
    hideLater();
  });
}

void ConsultDetailController::cancelCollectionAction(ui::Button& sender) {
  sender.setEnabled(false);
  auto button = weakButton(sender);
  auto weak = weakSelf<ConsultDetailController>();
  NewsApi::collectionDel(articleModel_.id, pid_, [weak, button](const ApiAnswer<std::string>& answer) {
    enable(button);
    if (!answer.isAccepted()) {
      HudHelper::showError(newsDetailTexts::kUncollectFailed);
      return hideLater();
    }
    HudHelper::showSuccess(newsDetailTexts::kUncollectDone);
    // This answer carries only text, so an accepted removal is taken to mean not collected. The
    // page stays open.
    if (auto self = weak.lock()) return self->settleLater(false, false);
    hideLater();
  });
}

// Finishes a change of collection after the message has been read. If the article was removed and
// the page was opened from the collected list, that list is told through resumeBlock_. With
// closePage, as from the bar icon, the page is then popped; from the menu it stays. An article
// that is now collected only has its state shown.
void ConsultDetailController::settleLater(bool collected, bool closePage) {
  auto weak = weakSelf<ConsultDetailController>();
  base::dispatch::after(kMessageSeconds, [weak, collected, closePage] {
    HudHelper::hideHUD();
    auto self = weak.lock();
    if (!self) return;
    self->setCollected(collected);
    if (collected || !self->resumeBlock_ || self->collectFlag_ != newsKeys::kCollectedListFlag) return;
    // The list is told before the pop, so it has heard of the removal by the time it comes back
    // into view.
    self->resumeBlock_(self->articleModel_);
    if (!closePage) return;
    if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
  });
}

void ConsultDetailController::approveAction(ui::Button& sender) {
  if (isVisitor()) return visitorLogin();
  sender.setEnabled(false);
  auto button = weakButton(sender);
  // The reply needs only the button, so the page is not captured at all. The new title waits until
  // the success message has had its time.
  NewsApi::praiseArticle(articleModel_.id, pid_, [button](const ApiAnswer<std::string>& answer) {
    enable(button);
    if (answer.isAccepted()) {
      HudHelper::showSuccess(newsDetailTexts::kPraiseDone);
      base::dispatch::after(kMessageSeconds, [button] {
        if (auto praise = button.lock()) praise->setTitle(std::string(newsDetailTexts::kPraised));
        HudHelper::hideHUD();
      });
      return;
    }
    HudHelper::showError(answer.isRefused() && !answer.isBadReply() ? answer.text()
                                                                    : std::string(newsDetailTexts::kPraiseFailed));
    hideLater();
  });
}

void ConsultDetailController::commentAction() {
  if (isVisitor()) return visitorLogin();
  openComments(base::intValue(stateModel_.commNum));
}

// The count passed in is what the list starts from. When the list reports a count back, both the
// stored state and the badge take it, so the next opening starts from the same number.
void ConsultDetailController::openComments(int count) {
  auto comments = AllocDeallocViewController::create<CommentController>();
  comments->setCommentNums(count);
  auto weak = weakSelf<ConsultDetailController>();
  comments->setBackResumeBlock([weak](int count) {
    auto self = weak.lock();
    if (!self) return;
    self->stateModel_.commNum = std::to_string(count);
    self->showCommentCount(count);
  });
  comments->setArticleModel(articleModel_);
  if (auto navigation = navigationController()) navigation->pushViewController(comments, true);
}

// ---- Sharing ----

void ConsultDetailController::customShareAction() {
  // A second tap does nothing while a sheet is up. The button is also disabled until the picture
  // load answers, so that two loads cannot each bring a sheet.
  if (shareView_ && shareView_->superview()) return;
  btnShare_->setEnabled(false);
  auto weak = weakSelf<ConsultDetailController>();
  // The picture is not looked at here: the sheet opens once the load has ended, whether or not it
  // brought one.
  ui::RemoteImage::load(articleModel_.image, [weak](std::shared_ptr<const ui::Image>) {
    if (auto self = weak.lock()) self->presentShareView();
  });
}

void ConsultDetailController::presentShareView() {
  // Enabled before the checks below, so that leaving early does not leave the button dead.
  btnShare_->setEnabled(true);
  if (shareView_ && shareView_->superview()) return;
  // A page that has left the screen while the picture was on its way shows no sheet.
  if (!isViewLoaded() || !view()->window()) return;
  const ui::Rect screen = ui::Screen::main().bounds();
  // The sheet starts with its top at the screen's lower edge, out of sight.
  shareView_ = ShareView::create({0, screen.height(), screen.width(), ShareView::kHeight});
  auto weak = weakSelf<ConsultDetailController>();
  // The sheet has no log-in of its own; it asks the page, which also notes that the state must be
  // fetched again.
  shareView_->setShareLogout([weak] {
    if (auto self = weak.lock()) self->visitorLogin();
  });
  // The sheet shares the picture at the article's address itself.
  shareView_->presentSnsIconSheetView(selfAs<ConsultDetailController>(), services::Share::shared()->appKey(),
                                      articleModel_.title, nullptr, articleModel_.title, articleModel_.image,
                                      articleModel_.url, articleModel_.id, std::weak_ptr<services::ShareDelegate>());
}

void ConsultDetailController::shareAction() {
  services::Analytics::shared()->event(newsKeys::kArticleShareEvent);
  // Every share marks its own address; the article keeps the one it came with.
  const std::string address = articleModel_.url + newsKeys::kShareSuffix;
  // Title and address are copied now, so the share carries those of the moment it was asked for,
  // even if the picture arrives late.
  const std::string title = articleModel_.title;
  auto weak = weakSelf<ConsultDetailController>();
  ui::RemoteImage::load(articleModel_.image, [weak, address, title](std::shared_ptr<const ui::Image> picture) {
    auto self = weak.lock();
    if (!self) return;
    // An article whose picture could not be loaded is shared with the app's own icon.
    if (!picture) picture = ui::Image::named(newsKeys::kDefaultShareIcon);
    auto share = services::Share::shared();
    using services::Share;
    share->presentShareSheet(self, share->appKey(), {title + address, picture, address, title},
                             {Share::kWechatSession, Share::kWechatTimeline, Share::kQQ, Share::kQzone, Share::kSina},
                             std::weak_ptr<services::ShareDelegate>());
    // These four get title and address set separately. Sina is not among them and relies on the
    // sheet's content, whose text joins the title and the address.
    for (const char* target : {Share::kQQ, Share::kQzone, Share::kWechatSession, Share::kWechatTimeline})
      share->setTargetData(target, title, address);
  });
}

// ---- The side menu ----

void ConsultDetailController::animateMenu(double right, double webLeft, double webRight, std::function<void()> done) {
  // The strong pointer keeps the page alive until the animation has finished, so the constants and
  // views are there for both blocks.
  auto self = selfAs<ConsultDetailController>();
  ui::View::animate(
      kMenuSeconds,
      [self, right, webLeft, webRight] {
        self->superViewFronRight_->setConstant(right);
        self->webViewFromLeft_->setConstant(webLeft);
        self->webViewFromRight_->setConstant(webRight);
        // The frames are worked out in viewDidLayoutSubviews. Laying out inside the block is what
        // makes them move with the animation; left for later, they would jump.
        self->view()->layoutIfNeeded();
      },
      [done = std::move(done)](bool) {
        if (done) done();
      });
}

// home_ is true while the menu is closed. The button opens the menu and closes it again by turning
// home_ over, whereas a tap on the article sets flag_ to "normalView" first, which always closes.
// For example, button, then tap: home_ goes to false, the tap's animation runs, and at its end
// flag_ is cleared and home_ is true again.
void ConsultDetailController::moreAction() {
  auto weak = weakSelf<ConsultDetailController>();
  auto removeCover = [weak] {
    auto self = weak.lock();
    if (!self || !self->coverView_) return;
    self->coverView_->removeFromSuperview();
    self->coverView_.reset();
  };
  if (flag_ == "normalView") {
    // flag_ and home_ are reset only when the animation ends, so a tap on the button before that
    // closes again and does not open the menu halfway.
    animateMenu(-kMenuWidth, 0, 0, [weak, removeCover] {
      auto self = weak.lock();
      if (!self) return;
      self->flag_.clear();
      self->home_ = true;
      removeCover();
    });
    return;
  }
  if (home_) {
    // While the menu is open this view lies over the article and takes its taps, so a touch closes
    // the menu and does not follow a link. It is removed after the closing animation.
    coverView_ = ui::View::create(webView_->bounds());
    auto tap = ui::TapGestureRecognizer::create();
    tap->addAction([weak](ui::GestureRecognizer&) {
      if (auto self = weak.lock()) self->webViewTap();
    });
    coverView_->addGestureRecognizer(tap);
    webView_->addSubview(coverView_);
    animateMenu(0, -kMenuWidth, kMenuWidth, nullptr);
  } else {
    animateMenu(-kMenuWidth, 0, 0, removeCover);
  }
  home_ = !home_;
}

// Reached from the gesture on the web view and from the one on the cover. With the menu already
// closed it only animates to the values it has.
void ConsultDetailController::webViewTap() {
  flag_ = "normalView";
  moreAction();
}

void ConsultDetailController::comeBack() {
  // The menu is closed first, so the page does not leave with the article still pushed aside.
  if (!home_) moreAction();
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- The comment bar ----

void ConsultDetailController::layoutComposer() {
  if (!nonameView_) return;
  // Callers that move the panel set its bottom constant first and then call this, which gives the
  // panel its new place.
  coverNoname_->setFrame(view()->bounds());
  nonameView_->place(view()->bounds());
}

// Nothing is shown directly: taking the focus raises the keyboard, and its notice brings up the
// cover and the panel in keyboardWillChangeFrame.
void ConsultDetailController::nonameCommentAction() { nonameView_->tvComment()->becomeFirstResponder(); }

void ConsultDetailController::keyboardWillChangeFrame(const base::Value& userInfo) {
  // A notice that does not say where the keyboard goes moves nothing.
  const base::Value& end = base::member(userInfo, ui::Keyboard::kFrameEndKey);
  if (!end.is_array() || end.size() != 4) return;
  const double height = ui::Keyboard::frameEnd(userInfo).height();
  auto self = selfAs<ConsultDetailController>();
  // The focus tells whether the keyboard is coming for the composer. If so, the panel stands on
  // top of it: a keyboard of 216 gives a bottom constant of 216. Otherwise the panel goes below
  // the edge.
  if (nonameView_->tvComment()->isFirstResponder()) {
    ui::View::animate(kComposerSeconds, [self, height] {
      self->coverNoname_->setHidden(false);
      self->coverNoname_->setAlpha(kCoverAlpha);
      // The cover is brought forward first and the panel second; the other way round the cover
      // would dim the panel and take its taps.
      self->view()->bringSubviewToFront(self->coverNoname_);
      self->view()->bringSubviewToFront(self->nonameView_);
      self->nonameView_->bottom()->setConstant(height);
      self->layoutComposer();
    });
    return;
  }
  ui::View::animate(kComposerSeconds, [self] {
    self->coverNoname_->setHidden(true);
    self->coverNoname_->setAlpha(1);
    self->nonameView_->bottom()->setConstant(-CommentComposer::kPanelHeight);
    self->layoutComposer();
  });
}

// Closes the composer, both for a tap on the cover and after a comment has been sent. The text
// stays in the field, so a closed composer can be opened again where it was left.
void ConsultDetailController::tapsAction() {
  nonameView_->tvComment()->resignFirstResponder();
  auto self = selfAs<ConsultDetailController>();
  ui::View::animate(
      kComposerSeconds,
      [self] {
        self->coverNoname_->setAlpha(0);
        self->nonameView_->bottom()->setConstant(-self->nonameView_->nonameViewHeight()->constant());
        self->view()->bringSubviewToFront(self->nonameView_);
        // The cover is hidden only after the animation, so that its fading can be seen.
        self->layoutComposer();
      },
      [self](bool) { self->coverNoname_->setHidden(true); });
}

bool ConsultDetailController::shouldChangeTextInRange(ui::TextView&, base::text::Range,
                                                      const std::string& replacement) {
  // Refuses the return key, which arrives as a single line break. Pasted text that merely contains
  // line breaks is let through.
  return replacement != "\n";
}

void ConsultDetailController::textViewDidChange(ui::TextView&) { nonameView_->textChanged(); }

// Serves both send buttons; levelOf tells from the sender how the comment is to be signed. Sending
// is disabled first, so each way out of here must enable it again: visitor, blank text, or the
// service's reply.
void ConsultDetailController::commentTypeAction(ui::Button& sender) {
  namespace comments = NewsTexts::Comments;
  nonameView_->setSendEnabled(false);
  if (isVisitor()) {
    nonameView_->setSendEnabled(true);
    return visitorLogin();
  }
  const std::string text = nonameView_->comment();
  if (NSStringZV::empty(text)) {
    HudHelper::showError(comments::kBlank);
    hideLater();
    return nonameView_->setSendEnabled(true);
  }
  auto weak = weakSelf<ConsultDetailController>();
  CommentSends::send(articleModel_.id, pid_, text, CommentComposer::levelOf(sender), comments::kSendRefused,
                     [weak](bool taken, const std::string& words) {
                       auto self = weak.lock();
                       if (!self) return;
                       self->nonameView_->setSendEnabled(true);
                       if (!taken) {
                         // A comment that was not taken may come back without words; then no
                         // message is shown, and the text stays in the field for another try.
                         if (words.empty()) return;
                         HudHelper::showError(words);
                         return hideLater();
                       }
                       // The draft went with the comment: its text goes now too, so that a page
                       // that leaves meanwhile keeps no draft of what the service took.
                       self->nonameView_->tvComment()->setText("");
                       self->tapsAction();
                       HudHelper::showSuccess(comments::kSent);
                       // The rest waits until the message has been read: the composer returns to
                       // its resting size, the count goes up and the comment list opens. It is
                       // skipped if the page has closed by then.
                       base::dispatch::after(kMessageSeconds, [weak] {
                         HudHelper::hideHUD();
                         auto page = weak.lock();
                         if (!page) return;
                         page->nonameView_->showCount(0);
                         page->nonameView_->restHeights(false);
                         page->layoutComposer();
                         removeCommentDraft(page->articleModel_.id, page->pid_);
                         // The new comment is counted here without asking the service. From 10 the
                         // count becomes 11, and the badge appears for the first time.
                         const int count = base::intValue(page->stateModel_.commNum) + 1;
                         page->stateModel_.commNum = std::to_string(count);
                         page->showCommentCount(count);
                         page->openComments(count);
                       });
                     });
}
