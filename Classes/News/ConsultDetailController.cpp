#include "News/ConsultDetailController.h"

#include "Account/DoctorInfo.h"
#include "Account/NewLoginViewController.h"
#include "News/CommentController.h"
#include "News/NewsApi.h"
#include "News/NewsKeys.h"
#include "News/NewsTexts.h"
#include "News/ShareView.h"
#include "Tool/BadgeValueButton.h"
#include "Tool/HudHelper.h"
#include "Tool/UIBarButtonItemZV.h"
#include "Tool/UIColorExtension.h"
#include "base/Dispatch.h"
#include "services/Analytics.h"
#include "services/Share.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RemoteImage.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/WebView.h"

namespace {

namespace texts = NewsTexts::Detail;
namespace keys = NewsKeys;

// Comment counts up to this show no badge.
constexpr int kBadgeFrom = 11;
constexpr int kBadgeUpTo = 99;
constexpr double kBadgeX = 15;
constexpr double kBadgeY = -5;
constexpr double kMenuButtonHeight = 44;

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::grayColor()); }

std::shared_ptr<ui::Button> barButton(const char* title) {
  auto button = ui::Button::create(ui::Button::Type::Custom);
  button->setTitle(std::string(title));
  button->setTitleColor(hex("#555555"));
  button->titleLabel()->setFont(ui::Font::systemFont(14));
  button->setBackgroundColor(ui::Color::whiteColor());
  return button;
}

void hideLater() {
  base::dispatch::after(ConsultDetailController::kMessageSeconds, [] { HudHelper::hideHUD(); });
}

std::weak_ptr<ui::Button> weakButton(ui::Button& sender) {
  return std::static_pointer_cast<ui::Button>(sender.shared_from_this());
}

void enable(const std::weak_ptr<ui::Button>& sender) {
  if (auto button = sender.lock()) button->setEnabled(true);
}

}  // namespace

std::string ConsultDetailController::userID() const { return pid_.empty() ? "0" : pid_; }

void ConsultDetailController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  isCollect_ = false;
  needState_ = false;
  pid_ = DoctorInfo::doctorInfo().pid;
  home_ = true;
  setTitle(texts::kTitle);
  // The page and its bars stand under the navigation bar.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<ConsultDetailController>();

  collectIcon_ = UIBarButtonItemZV::buttonWithNorImage(keys::kIconNormal, keys::kIconNormalHighlight, self,
                                                       &ConsultDetailController::collectAction);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(collectIcon_));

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
  tap->addAction([weak](ui::GestureRecognizer&) {
    if (auto page = weak.lock()) page->webViewTap();
  });
  webView_->addGestureRecognizer(tap);

  bottomBar_ = ui::View::create();
  bottomBar_->setBackgroundColor(hex("#e8e8e8"));
  view()->addSubview(bottomBar_);
  commentBtn_ = barButton(texts::kComment);
  commentBtn_->addTarget(self, &ConsultDetailController::commentAction, ui::Control::TouchUpInside);
  bottomBar_->addSubview(commentBtn_);
  moreBtn_ = barButton(texts::kMore);
  moreBtn_->addTarget(self, &ConsultDetailController::moreAction, ui::Control::TouchUpInside);
  bottomBar_->addSubview(moreBtn_);

  menu_ = ui::View::create();
  menu_->setBackgroundColor(hex("#f9f9f9"));
  view()->addSubview(menu_);
  btnPraise_ = barButton(texts::kPraise);
  btnPraise_->addTarget(self, &ConsultDetailController::approveAction, ui::Control::TouchUpInside);
  btnCollect_ = barButton(texts::kCollect);
  btnCollect_->addTarget(self, &ConsultDetailController::collectionAction, ui::Control::TouchUpInside);
  btnShare_ = barButton(texts::kShare);
  btnShare_->addTarget(self, &ConsultDetailController::customShareAction, ui::Control::TouchUpInside);
  double y = 0;
  for (const auto& button : {btnPraise_, btnCollect_, btnShare_}) {
    button->setFrame({0, y, kMenuWidth, kMenuButtonHeight});
    menu_->addSubview(button);
    y += kMenuButtonHeight + 1;
  }

  // A page that cannot be asked for fails as one that could not be fetched.
  webView_->loadRequest({.url = articleModel_.url, .timeoutInterval = kTimeout});
}

void ConsultDetailController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  pid_ = DoctorInfo::doctorInfo().pid;
  if (needState_ && !isVisitor()) {
    getState();
    needState_ = false;
  }
}

void ConsultDetailController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (!webView_) return;
  const ui::Rect bounds = view()->bounds();
  const double height = bounds.height() - kBarHeight;
  const double left = webViewFromLeft_->constant();
  webView_->setFrame({left, 0, bounds.width() - left - webViewFromRight_->constant(), height});
  if (coverView_) coverView_->setFrame(webView_->bounds());
  bottomBar_->setFrame({0, height, bounds.width(), kBarHeight});
  const double half = (bounds.width() - 1) / 2;
  commentBtn_->setFrame({0, 1, half, kBarHeight - 1});
  moreBtn_->setFrame({half + 1, 1, half, kBarHeight - 1});
  menu_->setFrame({bounds.width() - kMenuWidth - superViewFronRight_->constant(), 0, kMenuWidth, height});
}

// ---- The web page ----

void ConsultDetailController::webViewDidStartLoad(ui::WebView&) {
  setIconEnabled(false);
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
  getState();
}

void ConsultDetailController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  if (pageLoading_) {
    pageLoading_ = false;
    removeLoading();
  }
  addSubviewWithNoData(view(), kNetworkErrorTag);
  setIconEnabled(false);
}

void ConsultDetailController::setIconEnabled(bool enabled) {
  if (auto item = navigationItem()->rightBarButtonItem()) item->setEnabled(enabled);
}

// ---- The state ----

void ConsultDetailController::getState() {
  addLoading();
  const unsigned ticket = ++stateTicket_;
  auto weak = weakSelf<ConsultDetailController>();
  NewsApi::articleState(articleModel_.id, userID(), [weak, ticket](const ApiAnswer<StateModel>& answer) {
    auto self = weak.lock();
    if (!self) return;
    self->removeLoading();
    if (ticket != self->stateTicket_ || !answer.isAccepted()) return;
    const StateModel& state = answer.value();
    self->stateModel_ = state;
    self->showCommentCount(base::intValue(state.commNum));
    self->setCollected(state.colle);
    self->btnPraise_->setTitle(std::string(state.praise ? texts::kPraised : texts::kPraise));
  });
}

void ConsultDetailController::showCommentCount(int count) {
  if (count < kBadgeFrom) {
    if (badgeBtn_) badgeBtn_->setBadgeValue(std::nullopt);
    return;
  }
  if (!badgeBtn_) {
    badgeBtn_ = BadgeValueButton::create();
    commentBtn_->addSubview(badgeBtn_);
  }
  badgeBtn_->setBadgeValue(count > kBadgeUpTo ? std::string(texts::kManyComments) : std::to_string(count));
  ui::Rect frame = badgeBtn_->frame();
  frame.origin = {kBadgeX, kBadgeY};
  badgeBtn_->setFrame(frame);
}

void ConsultDetailController::setCollected(bool collected) {
  isCollect_ = collected;
  btnCollect_->setTitle(std::string(collected ? texts::kCollected : texts::kCollect));
  collectIcon_->setBackgroundImage(ui::Image::named(collected ? keys::kIconSelected : keys::kIconNormal));
  collectIcon_->setBackgroundImage(
      ui::Image::named(collected ? keys::kIconSelectedHighlight : keys::kIconNormalHighlight),
      ui::Control::Highlighted);
}

// ---- Log-in, collect, praise, comments ----

void ConsultDetailController::visitorLogin() {
  auto login = AllocDeallocViewController::create<NewLoginViewController>();
  needState_ = true;
  presentViewController(ui::NavigationController::create(login), true);
}

void ConsultDetailController::collectAction(ui::Button& sender) {
  if (isVisitor()) return visitorLogin();
  sender.setEnabled(false);
  auto button = weakButton(sender);
  auto weak = weakSelf<ConsultDetailController>();
  NewsApi::collectionAdd(articleModel_.id, pid_, [weak, button](const ApiAnswer<NewsApi::CollectToggle>& answer) {
    enable(button);
    if (!answer.isAccepted()) {
      HudHelper::showError(texts::kRequestFailed);
      return hideLater();
    }
    const bool collected = answer.value().collected;
    HudHelper::showSuccess(answer.value().msg);
    auto self = weak.lock();
    if (!self) return hideLater();
    self->setCollected(collected);
    self->settleLater(collected, true);
  });
}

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
  NewsApi::collectionAdd(articleModel_.id, pid_, [weak, button](const ApiAnswer<NewsApi::CollectToggle>& answer) {
    enable(button);
    if (!answer.isAccepted()) {
      HudHelper::showError(answer.isRefused() && !answer.isBadReply() ? texts::kCollectRefused : texts::kCollectFailed);
      return hideLater();
    }
    // The server toggles: an article collected meanwhile elsewhere is now removed.
    const bool collected = answer.value().collected;
    HudHelper::showSuccess(collected ? std::string(texts::kCollectDone) : answer.value().msg);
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
      HudHelper::showError(texts::kUncollectFailed);
      return hideLater();
    }
    HudHelper::showSuccess(texts::kUncollectDone);
    if (auto self = weak.lock()) return self->settleLater(false, false);
    hideLater();
  });
}

void ConsultDetailController::settleLater(bool collected, bool closePage) {
  auto weak = weakSelf<ConsultDetailController>();
  base::dispatch::after(kMessageSeconds, [weak, collected, closePage] {
    HudHelper::hideHUD();
    auto self = weak.lock();
    if (!self) return;
    self->setCollected(collected);
    if (collected || !self->resumeBlock_ || self->collectFlag_ != keys::kCollectedListFlag) return;
    self->resumeBlock_(self->articleModel_);
    if (!closePage) return;
    if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
  });
}

void ConsultDetailController::approveAction(ui::Button& sender) {
  if (isVisitor()) return visitorLogin();
  sender.setEnabled(false);
  auto button = weakButton(sender);
  NewsApi::praiseArticle(articleModel_.id, pid_, [button](const ApiAnswer<std::string>& answer) {
    enable(button);
    if (answer.isAccepted()) {
      HudHelper::showSuccess(texts::kPraiseDone);
      base::dispatch::after(kMessageSeconds, [button] {
        if (auto praise = button.lock()) praise->setTitle(std::string(texts::kPraised));
        HudHelper::hideHUD();
      });
      return;
    }
    HudHelper::showError(answer.isRefused() && !answer.isBadReply() ? answer.text()
                                                                    : std::string(texts::kPraiseFailed));
    hideLater();
  });
}

void ConsultDetailController::commentAction() {
  if (isVisitor()) return visitorLogin();
  auto comments = AllocDeallocViewController::create<CommentController>();
  comments->setCommentNums(base::intValue(stateModel_.commNum));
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
  if (shareView_ && shareView_->superview()) return;
  btnShare_->setEnabled(false);
  auto weak = weakSelf<ConsultDetailController>();
  ui::RemoteImage::load(articleModel_.image, [weak](std::shared_ptr<const ui::Image>) {
    if (auto self = weak.lock()) self->presentShareView();
  });
}

void ConsultDetailController::presentShareView() {
  btnShare_->setEnabled(true);
  if (shareView_ && shareView_->superview()) return;
  // A page that has left the screen while the picture was on its way shows no sheet.
  if (!isViewLoaded() || !view()->window()) return;
  const ui::Rect screen = ui::Screen::main().bounds();
  shareView_ = ShareView::create({0, screen.height(), screen.width(), ShareView::kHeight});
  auto weak = weakSelf<ConsultDetailController>();
  shareView_->setShareLogout([weak] {
    if (auto self = weak.lock()) self->visitorLogin();
  });
  // The sheet shares the picture at the article's address itself.
  shareView_->presentSnsIconSheetView(selfAs<ConsultDetailController>(), services::Share::shared()->appKey(),
                                      articleModel_.title, nullptr, articleModel_.title, articleModel_.image,
                                      articleModel_.url, articleModel_.id, std::weak_ptr<services::ShareDelegate>());
}

void ConsultDetailController::shareAction() {
  services::Analytics::shared()->event(keys::kArticleShareEvent);
  // Every share marks its own address; the article keeps the one it came with.
  const std::string address = articleModel_.url + keys::kShareSuffix;
  const std::string title = articleModel_.title;
  auto weak = weakSelf<ConsultDetailController>();
  ui::RemoteImage::load(articleModel_.image, [weak, address, title](std::shared_ptr<const ui::Image> picture) {
    auto self = weak.lock();
    if (!self) return;
    if (!picture) picture = ui::Image::named(keys::kDefaultShareIcon);
    auto share = services::Share::shared();
    using services::Share;
    share->presentShareSheet(self, share->appKey(), {title + address, picture, address, title},
                             {Share::kWechatSession, Share::kWechatTimeline, Share::kQQ, Share::kQzone, Share::kSina},
                             std::weak_ptr<services::ShareDelegate>());
    for (const char* target : {Share::kQQ, Share::kQzone, Share::kWechatSession, Share::kWechatTimeline})
      share->setTargetData(target, title, address);
  });
}

// ---- The side menu ----

void ConsultDetailController::animateMenu(double right, double webLeft, double webRight, std::function<void()> done) {
  auto self = selfAs<ConsultDetailController>();
  ui::View::animate(
      kMenuSeconds,
      [self, right, webLeft, webRight] {
        self->superViewFronRight_->setConstant(right);
        self->webViewFromLeft_->setConstant(webLeft);
        self->webViewFromRight_->setConstant(webRight);
        self->view()->layoutIfNeeded();
      },
      [done = std::move(done)](bool) {
        if (done) done();
      });
}

void ConsultDetailController::moreAction() {
  auto weak = weakSelf<ConsultDetailController>();
  auto removeCover = [weak] {
    auto self = weak.lock();
    if (!self || !self->coverView_) return;
    self->coverView_->removeFromSuperview();
    self->coverView_.reset();
  };
  if (flag_ == "normalView") {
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

void ConsultDetailController::webViewTap() {
  flag_ = "normalView";
  moreAction();
}

void ConsultDetailController::comeBack() {
  if (!home_) moreAction();
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
