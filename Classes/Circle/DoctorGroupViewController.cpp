#include "Circle/DoctorGroupViewController.h"

#include <cmath>
#include <limits>

#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Account/PersonalInfo.h"
#include "Circle/BoolEstance.h"
#include "Circle/CircleApi.h"
#include "Circle/CircleFeedParts.h"
#include "Circle/CirclePostParts.h"
#include "Circle/CircleKeys.h"
#include "Circle/CirclePostShare.h"
#include "Circle/CircleTexts.h"
#include "Circle/FalseReDetailViewController.h"
#include "Circle/NoRelaNameView.h"
#include "Circle/NotificationViewController.h"
#include "Circle/PublishInforMationViewController.h"
#include "Circle/RelaNameDetailViewController.h"
#include "Circle/RelaNameView.h"
#include "Circle/YCButton.h"
#include "Contacts/ContactsScreens.h"
#include "Mine/MineScreens.h"
#include "Tool/BadgeValueButton.h"
#include "Tool/HudHelper.h"
#include "Tool/UIColorExtension.h"
#include "Tool/UIImageZV.h"
#include "base/CheckedNumber.h"
#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "base/UserDefaults.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Window.h"

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;

namespace {

constexpr const char* kAccent = "#0dc3ce";
constexpr const char* kPanelTitle = "#999999";
constexpr double kPanelHeight = 60;
constexpr double kDimAlpha = 0.6;
constexpr double kDividerGrey = 0.94;
constexpr double kBoxWidth = 150;
constexpr double kBoxHeight = 30;
constexpr double kSegmentWidth = 75;
constexpr double kFillerWidth = 55;
constexpr double kCorner = 5;
constexpr double kSegmentFont = 14;
constexpr int kBadgeFont = 10;
constexpr double kDotSide = 6;
constexpr double kDotTop = 12.7;
constexpr double kRealNameDotX = 66.3;
constexpr double kAnonymousDotX = 141.3;
constexpr double kUserIconSide = 30;
// What doctorOrStudent answers for nobody signed in.
constexpr int kNobodySignedIn = 0;
constexpr int kCompleteButtonIndex = 1;

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::grayColor()); }

// A count of the counters: its number, 0 for no number, the largest for one past it.
long long countOf(const std::string& text) {
  const double value = base::doubleValue(text);
  if (!(value > 0)) return 0;
  return base::checkedNumber<long long>(value).value_or(std::numeric_limits<long long>::max());
}

}  // namespace

DoctorGroupViewController::DoctorGroupViewController(std::string pid, std::string nickname)
    : pid_(std::move(pid)), nickName_(std::move(nickname)) {}

DoctorGroupViewController::~DoctorGroupViewController() { base::NotificationCenter::defaultCenter().removeObserver(this); }

// ---- Load ----

void DoctorGroupViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  countIndex_ = 1;
  observe();
  // The pager and the publish panel stand under the navigation bar.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::whiteColor());
  auto self = selfAs<DoctorGroupViewController>();
  rightButton_ = ui::Button::create(ui::Button::Type::Custom, {10, 0, 30, 30});
  rightButton_->setImage(UIImageZV::imageWithName(circleKeys::kPublishImage));
  rightButton_->setAccessibilityLabel(circleTexts::kPublishAccessibility);
  rightButton_->setTag(circleKeys::kPublishButtonTag);
  rightButton_->addTarget(self, &DoctorGroupViewController::RightDown, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(rightButton_));

  model_ = {};
  userMode_ = {};
  auto flags = BoolEstance::sharedInstance();
  flags->setIsRefsh(true);
  flags->setIsNiRefsh(true);
  flags->setIsRelaNamePublic(true);
  flags->setIsDelete(false);
  flags->setIsNiDelete(false);

  buildPager();
  buildPanel();
  isSelect_ = false;
  familyDoctorOrderView_ = makeRealNameFeed(false);
  NOfamilyDoctorOrderView_ = makeAnonymousFeed(false);
  familyDoctorScrollView_->addSubview(familyDoctorOrderView_);
  familyDoctorScrollView_->addSubview(NOfamilyDoctorOrderView_);

  const bool own = pid_ == DoctorInfo::doctorInfo().pid;
  const double width = ui::Screen::main().bounds().width();
  if (isSelf_) {
    setTitle(own ? circleTexts::kMyRealNameTitle
                 : base::text::format(circleTexts::kRealNameTitleFormat, nickName_.c_str()));
    familyDoctorScrollView_->setContentOffset({0, 0}, true);
    familyDoctorScrollView_->setScrollEnabled(false);
    rightButton_->setHidden(true);
  } else if (isFalseNameSelf_) {
    setTitle(own ? circleTexts::kMyAnonymousTitle
                 : base::text::format(circleTexts::kAnonymousTitleFormat, nickName_.c_str()));
    familyDoctorScrollView_->setContentOffset({width, 0}, true);
    familyDoctorScrollView_->setScrollEnabled(false);
    rightButton_->setHidden(true);
  } else {
    setTitle(circleTexts::kCircleTitle);
    buildSegments();
  }
  buildBadges();
  userIcon_ = ui::ImageView::create(ui::Rect{0, 0, kUserIconSide, kUserIconSide});
  userIcon_->setHidden(true);
  view()->addSubview(userIcon_);
}

void DoctorGroupViewController::observe() {
  auto weak = weakSelf<DoctorGroupViewController>();
  auto& center = base::NotificationCenter::defaultCenter();
  const std::weak_ptr<void> owner = selfAs<DoctorGroupViewController>();
  center.addObserver(owner, circleKeys::kDismissPhotoNotification, [weak](const base::Notification&) {
    if (auto self = weak.lock()) self->isDissPhoto_ = true;
  });
  center.addObserver(owner, circleKeys::kLoginNotification, [weak](const base::Notification&) {
    if (auto self = weak.lock()) self->presentLogin();
  });
}

void DoctorGroupViewController::buildPager() {
  const ui::Rect screen = ui::Screen::main().bounds();
  familyDoctorScrollView_ = ui::ScrollView::create({0, 0, screen.width(), screen.height()});
  familyDoctorScrollView_->setBackgroundColor(ui::Color::clearColor());
  familyDoctorScrollView_->setContentSize({2 * screen.width(), screen.height()});
  familyDoctorScrollView_->setPagingEnabled(true);
  familyDoctorScrollView_->setShowsHorizontalScrollIndicator(false);
  familyDoctorScrollView_->setShowsVerticalScrollIndicator(false);
  familyDoctorScrollView_->setBounces(false);
  familyDoctorScrollView_->setScrollsToTop(false);
  familyDoctorScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(selfAs<DoctorGroupViewController>()));
  view()->addSubview(familyDoctorScrollView_);
}

void DoctorGroupViewController::buildPanel() {
  const ui::Rect screen = ui::Screen::main().bounds();
  const double width = screen.width();
  auto self = selfAs<DoctorGroupViewController>();
  dimLayer_ = ui::View::create({0, 0, width, screen.height()});
  dimLayer_->setBackgroundColor(ui::Color::blackColor());
  dimLayer_->setAlpha(kDimAlpha);
  dimLayer_->setTag(circleKeys::kDimLayerTag);
  dimLayer_->setHidden(true);
  auto tap = ui::TapGestureRecognizer::create();
  tap->addTarget(self, &DoctorGroupViewController::closePanel);
  dimLayer_->addGestureRecognizer(tap);
  view()->addSubview(dimLayer_);

  panel_ = ui::View::create({0, 0, width, kPanelHeight});
  panel_->setBackgroundColor(ui::Color::whiteColor());
  panel_->setTag(circleKeys::kPublishPanelTag);
  panel_->setHidden(true);
  view()->addSubview(panel_);
  struct Choice {
    double x;
    int tag;
    const char* title;
    const char* image;
    const char* highlighted;
  };
  for (const Choice& choice :
       {Choice{0, circleKeys::kPublishRealNameTag, circleTexts::kPublishRealName, circleKeys::kPublishRealNameImage,
               circleKeys::kPublishRealNameHighlightedImage},
        Choice{width / 2, circleKeys::kPublishAnonymousTag, circleTexts::kPublishAnonymous,
               circleKeys::kPublishAnonymousImage, circleKeys::kPublishAnonymousHighlightedImage}}) {
    auto button = YCButton::create({choice.x, 0, width / 2, kPanelHeight});
    button->setTag(choice.tag);
    button->setTitle(std::string(choice.title));
    button->setTitleColor(hex(kPanelTitle));
    button->setTitleColor(hex(kAccent), ui::Control::Highlighted);
    button->setImage(UIImageZV::imageWithName(choice.image));
    button->setImage(UIImageZV::imageWithName(choice.highlighted), ui::Control::Highlighted);
    button->setBackgroundImage(UIImageZV::imageWithName(circleKeys::kPanelHighlightImage), ui::Control::Highlighted);
    button->addTarget(self, &DoctorGroupViewController::buttonClick, ui::Control::TouchUpInside);
    panel_->addSubview(button);
  }
  auto divider = ui::ImageView::create(ui::Rect{width / 2, 5, 1, 50});
  divider->setBackgroundColor(ui::Color::rgba(kDividerGrey, kDividerGrey, kDividerGrey));
  panel_->addSubview(divider);
}

void DoctorGroupViewController::buildSegments() {
  const double width = ui::Screen::main().bounds().width();
  auto self = selfAs<DoctorGroupViewController>();
  backGview_ = ui::View::create({width / 2 - 70, 0, kBoxWidth, kBoxHeight});
  backGview_->setBackgroundColor(ui::Color::clearColor());
  backGview_->setBorderWidth(1);
  backGview_->setBorderColor(ui::Color::whiteColor());
  backGview_->setCornerRadius(kCorner);
  backGview_->setClipsToBounds(true);
  s_ = ui::View::create({20, 0, kFillerWidth, kBoxHeight});
  s_->setBackgroundColor(ui::Color::whiteColor());
  backGview_->addSubview(s_);
  n_ = ui::View::create({kSegmentWidth, 0, kFillerWidth, kBoxHeight});
  n_->setBackgroundColor(ui::Color::whiteColor());
  n_->setHidden(true);
  backGview_->addSubview(n_);
  auto segment = [&](double x, int tag, const char* title) {
    auto button = ui::Button::create(ui::Button::Type::System, {x, 0, kSegmentWidth, kBoxHeight});
    button->setTag(tag);
    button->setTitle(std::string(title));
    button->titleLabel()->setFont(ui::Font::systemFont(kSegmentFont));
    button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    button->setCornerRadius(kCorner);
    button->setClipsToBounds(true);
    button->addTarget(self, &DoctorGroupViewController::segmentClick, ui::Control::TouchUpInside);
    backGview_->addSubview(button);
    return button;
  };
  sButton_ = segment(0, circleKeys::kRealNameSegmentTag, circleTexts::kRealNameSegment);
  nButton_ = segment(kSegmentWidth, circleKeys::kAnonymousSegmentTag, circleTexts::kAnonymousSegment);
  selectSegment(true);
  navigationItem()->setTitleView(backGview_);
}

void DoctorGroupViewController::buildBadges() {
  btns_ = BadgeValueButton::create();
  btnNI_ = BadgeValueButton::create();
  imageView3_ = ui::ImageView::create(ui::Rect{kRealNameDotX, kDotTop, kDotSide, kDotSide});
  imageView4_ = ui::ImageView::create(ui::Rect{kAnonymousDotX, kDotTop, kDotSide, kDotSide});
  for (const auto& badge : {btns_, btnNI_}) {
    badge->setFont(kBadgeFont);
    badge->setBadgeValue(std::nullopt);
    if (backGview_) backGview_->addSubview(badge);
  }
  for (const auto& dot : {imageView3_, imageView4_}) {
    dot->setImage(UIImageZV::imageWithName(circleKeys::kNewPostDotImage));
    dot->setHidden(true);
    if (backGview_) backGview_->addSubview(dot);
  }
}

std::shared_ptr<RelaNameView> DoctorGroupViewController::makeRealNameFeed(bool afterPublish) {
  const ui::Rect screen = ui::Screen::main().bounds();
  auto feed = RelaNameView::create({0, 0, screen.width(), screen.height()});
  auto weak = weakSelf<DoctorGroupViewController>();
  feed->setDelegate(std::weak_ptr<relaNameViewDelegate>(selfAs<DoctorGroupViewController>()));
  feed->setPid(pid_);
  feed->setFirstID([weak](const std::string& firstId, const std::string& isDoctor) {
    auto self = weak.lock();
    if (!self) return;
    self->oldId_ = firstId;
    self->model_.is_doctor = isDoctor;
  });
  if (!afterPublish)
    feed->setLoading([weak] {
      if (auto self = weak.lock()) self->addLoading();
    });
  feed->setVc(weakSelf<ui::ViewController>());
  feed->setIsSelfOne(isSelfOne_);
  feed->setIsSelf(isSelf_);
  if (afterPublish) {
    feed->setIsCashGroup(true);
    feed->setIsSendMessage(true);
  }
  return feed;
}

std::shared_ptr<NoRelaNameView> DoctorGroupViewController::makeAnonymousFeed(bool afterPublish) {
  const ui::Rect screen = ui::Screen::main().bounds();
  auto feed = NoRelaNameView::create({screen.width(), 0, screen.width(), screen.height()});
  auto weak = weakSelf<DoctorGroupViewController>();
  feed->setPid(pid_);
  feed->setDelegate(std::weak_ptr<NOrelaNameViewDelegate>(selfAs<DoctorGroupViewController>()));
  feed->setNiChangeFirst([weak](const std::string& firstId) {
    if (auto self = weak.lock()) self->nOld_ = firstId;
  });
  feed->setVc(weakSelf<ui::ViewController>());
  feed->setIsFalseNameSelf(isFalseNameSelf_);
  feed->setIsFalseSelfOne(isFalseSelfOne_);
  if (afterPublish) {
    feed->setIsCashGroup(true);
    feed->setIsSendMessage(true);
  }
  return feed;
}

// The feed a publish made stale leaves the pager: only its successor is shown and asked.
void DoctorGroupViewController::replaceRealNameFeed() {
  auto feed = makeRealNameFeed(true);
  familyDoctorOrderView_->removeFromSuperview();
  familyDoctorOrderView_ = feed;
  familyDoctorScrollView_->addSubview(feed);
}

void DoctorGroupViewController::replaceAnonymousFeed() {
  auto feed = makeAnonymousFeed(true);
  NOfamilyDoctorOrderView_->removeFromSuperview();
  NOfamilyDoctorOrderView_ = feed;
  familyDoctorScrollView_->addSubview(feed);
}

// ---- Appearance ----

void DoctorGroupViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  if (isDissPhoto_) {
    isDissPhoto_ = false;
    return;
  }
  closePanel();
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
  auto flags = BoolEstance::sharedInstance();
  if (!flags->isNISend() && !flags->isSend()) requestUnread();
  if (flags->isDelete() || flags->EidetUser_information()) {
    familyDoctorOrderView_->setPageOne(1);
    familyDoctorOrderView_->requestConnection();
    flags->setIsDelete(false);
    flags->setEidetUser_information(false);
  }
  if (flags->isNiDelete()) {
    NOfamilyDoctorOrderView_->setPageOne(1);
    NOfamilyDoctorOrderView_->requestConnection();
    flags->setIsNiDelete(false);
  }
  if (flags->isSend()) {
    replaceRealNameFeed();
    showPublishedPage();
    flags->setIsSend(false);
  }
  if (flags->isNISend()) {
    replaceAnonymousFeed();
    showPublishedPage();
    flags->setIsNISend(false);
  }
  if (flags->isPUb()) flags->setIsPUb(false);
  const ui::Rect screen = ui::Screen::main().bounds();
  const ui::Rect table{0, 0, screen.width(), screen.height() - kTableInset};
  familyDoctorOrderView_->YTableView()->reloadData();
  familyDoctorOrderView_->YTableView()->setFrame(table);
  NOfamilyDoctorOrderView_->tableViewFalseRelaName()->reloadData();
  NOfamilyDoctorOrderView_->tableViewFalseRelaName()->setFrame(table);
  if (countIndex_ == 1)
    countIndex_ = 2;
  else
    familyDoctorOrderView_->reqNewInforMationViewInterestingList(nOld_);
}

void DoctorGroupViewController::viewWillDisappear(bool animated) {
  BasicViewController::viewWillDisappear(animated);
  view()->endEditing(true);
  if (const auto& bar = familyDoctorOrderView_->commitView()) bar->setHidden(true);
}

void DoctorGroupViewController::didReceiveMemoryWarning() {
  BasicViewController::didReceiveMemoryWarning();
  if (!isViewLoaded()) return;
  familyDoctorOrderView_->hiddenFooterTableView();
  if (view()->window()) return;
  // The next showing builds the screen anew, as at load.
  base::NotificationCenter::defaultCenter().removeObserver(this);
  unreadRequests_.drop();
  familyDoctorOrderView_.reset();
  NOfamilyDoctorOrderView_.reset();
  setView(nullptr);
}

// ---- Pages ----

void DoctorGroupViewController::selectSegment(bool realName) {
  if (!sButton_ || !nButton_) return;
  auto mark = [](ui::Button& button, ui::View& filler, bool selected) {
    button.setBackgroundColor(selected ? ui::Color::whiteColor() : ui::Color::clearColor());
    button.setTitleColor(selected ? hex(kAccent) : ui::Color::whiteColor());
    filler.setHidden(!selected);
  };
  mark(*sButton_, *s_, realName);
  mark(*nButton_, *n_, !realName);
}

void DoctorGroupViewController::scrollsToTop(bool realName) {
  familyDoctorOrderView_->YTableView()->setScrollsToTop(realName);
  NOfamilyDoctorOrderView_->tableViewFalseRelaName()->setScrollsToTop(!realName);
}

void DoctorGroupViewController::showRealNamePage(bool fromTap) {
  auto flags = BoolEstance::sharedInstance();
  flags->setIsNiRefsh(true);
  if (flags->isRefsh()) {
    if (fromTap) familyDoctorOrderView_->setIsAction(true);
    familyDoctorOrderView_->refshViewInforMation();
    return;
  }
  selectSegment(true);
  services::Analytics::shared()->event(circleKeys::kRealNamePageEvent);
  familyDoctorScrollView_->setContentOffset({0, 0}, true);
  scrollsToTop(true);
  flags->setIsRefsh(true);
}

void DoctorGroupViewController::showAnonymousPage(bool fromTap) {
  auto flags = BoolEstance::sharedInstance();
  flags->setIsRefsh(false);
  if (!flags->isNiRefsh()) {
    if (fromTap) NOfamilyDoctorOrderView_->setIsAction(true);
    NOfamilyDoctorOrderView_->refshViewInforMationFalse();
    return;
  }
  selectSegment(false);
  services::Analytics::shared()->event(circleKeys::kAnonymousPageEvent);
  familyDoctorScrollView_->setContentOffset({ui::Screen::main().bounds().width(), 0}, true);
  scrollsToTop(false);
  flags->setIsNiRefsh(false);
}

void DoctorGroupViewController::showPublishedPage() {
  if (BoolEstance::sharedInstance()->isRelaNamePublic())
    showRealNamePage(false);
  else
    showAnonymousPage(false);
}

void DoctorGroupViewController::segmentClick(ui::Button& button) {
  if (button.tag() == circleKeys::kRealNameSegmentTag)
    showRealNamePage(true);
  else
    showAnonymousPage(true);
}

void DoctorGroupViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  if (&scrollView != familyDoctorScrollView_.get()) return;
  auto flags = BoolEstance::sharedInstance();
  const bool realName = scrollView.contentOffset().x < scrollView.bounds().width() / 2;
  if (realName)
    flags->setIsNiRefsh(true);
  else
    flags->setIsRefsh(false);
  selectSegment(realName);
  scrollsToTop(realName);
}

void DoctorGroupViewController::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) {
  if (&scrollView != familyDoctorScrollView_.get()) return;
  requestUnread();
  if (scrollView.contentOffset().x < scrollView.bounds().width() / 2)
    familyDoctorOrderView_->reqNewInforMationViewInterestingList(nOld_);
}

// ---- The counters ----

void DoctorGroupViewController::requestUnread() {
  const auto ticket = unreadRequests_.start();
  auto weak = weakSelf<DoctorGroupViewController>();
  CircleApi::dynamicNew(oldId_, nOld_, [weak, ticket](const ApiAnswer<CircleApi::Unread>& answer) {
    auto self = weak.lock();
    if (!self || !self->unreadRequests_.isLatest(ticket)) return;
    // A failed or refused reply says nothing of the counters: they stay as they were.
    if (!answer.isAccepted()) return;
    self->userMode_ = answer.value().user;
    self->applyUnread(answer.value().message, answer.value().hasMessage);
  });
}

void DoctorGroupViewController::applyUnread(const messageMode& counters, bool hasMessage) {
  auto& defaults = base::UserDefaults::standard();
  if (hasMessage)
    defaults.setObject(counters.is_doctor, circleKeys::kIsDoctorDefault);
  else
    defaults.removeObjectForKey(circleKeys::kIsDoctorDefault);
  defaults.synchronize();
  model_ = counters;
  imageView3_->setHidden(countOf(counters.snew) <= 0);
  imageView4_->setHidden(countOf(counters.nnew) <= 0);
  showBadge(*btns_, *imageView3_, counters.sunread, circleKeys::kRealNameBadgeType);
  showBadge(*btnNI_, *imageView4_, counters.nunread, circleKeys::kAnonymousBadgeType);
  familyDoctorOrderView_->reqNewInforMationViewNewNotification(model_);
  NOfamilyDoctorOrderView_->reqNewInforMationViewNewNotification(model_);
}

void DoctorGroupViewController::showBadge(BadgeValueButton& badge, ui::ImageView& dot, const std::string& count,
                                          int type) {
  const long long unread = countOf(count);
  if (unread <= 0) {
    badge.setBadgeValue(std::nullopt);
    return;
  }
  dot.setHidden(true);
  badge.setBadgeValue(unread < kManyUnread ? std::to_string(unread) : std::string(circleTexts::kManyUnread));
  if (backGview_) badge.badgeValueWithView(backGview_, type);
}

void DoctorGroupViewController::loadingNewInforMation(const std::string&) { requestUnread(); }

// ---- Publishing ----

void DoctorGroupViewController::showNoNetwork() {
  HudHelper::showError(circleTexts::kNoNetwork);
  base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
}

void DoctorGroupViewController::RightDown() {
  if (isNoConnection()) return showNoNetwork();
  if (isSelect_) return closePanel();
  if (DoctorIdenTool::doctorOrStudent() != kNobodySignedIn) {
    view()->bringSubviewToFront(dimLayer_);
    view()->bringSubviewToFront(panel_);
    dimLayer_->setHidden(false);
    panel_->setHidden(false);
  } else {
    presentLogin();
  }
  isSelect_ = true;
}

void DoctorGroupViewController::closePanel() {
  if (!panel_) return;
  dimLayer_->setHidden(true);
  panel_->setHidden(true);
  isSelect_ = false;
}

void DoctorGroupViewController::buttonClick(ui::Button& button) {
  const bool realName = button.tag() == circleKeys::kPublishRealNameTag;
  if (realName && base::UserDefaults::standard().integerForKey(circleKeys::kIsDoctorDefault) == 0) {
    closePanel();
    return showProfileAlert();
  }
  services::Analytics::shared()->event(realName ? circleKeys::kPublishRealNameEvent
                                                : circleKeys::kPublishAnonymousEvent);
  auto publisher = AllocDeallocViewController::create<PublishInforMationViewController>();
  publisher->setIsRelaNmae(realName);
  if (auto navigation = navigationController()) navigation->pushViewController(publisher, true);
}

void DoctorGroupViewController::showProfileAlert() {
  auto alert =
      ui::AlertView::create("", CirclePost::profileNeededToPost(),
                            std::weak_ptr<ui::AlertViewDelegate>(selfAs<DoctorGroupViewController>()),
                            circleTexts::kCancel, {circleTexts::kCompleteProfile});
  alert->setTag(circleKeys::kProfileAlertTag);
  alert->show();
}

void DoctorGroupViewController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  if (alertView.tag() != circleKeys::kProfileAlertTag || buttonIndex != kCompleteButtonIndex) return;
  // The real-name feed is rebuilt when the doctor comes back.
  BoolEstance::sharedInstance()->setIsSend(true);
  openProfileEditor();
}

void DoctorGroupViewController::openProfileEditor() {
  const PersonalInfo info = PersonalInfo::personalInfo();
  userIconLoader_.setImageWithURL(userIcon_, info.photo, UIImageZV::imageWithName(circleKeys::kDefaultIcon));
  auto editor = MineScreens::profileEditor(info, userIcon_->image());
  if (auto navigation = navigationController()) navigation->pushViewController(editor, true);
}

void DoctorGroupViewController::pushUserInformationViewController() { openProfileEditor(); }

void DoctorGroupViewController::presentLogin() {
  presentViewController(ui::NavigationController::create(AccountScreens::visitorLogin()), true);
}

// ---- What the feeds ask for ----

std::pair<std::shared_ptr<RelaNameView>, std::shared_ptr<NoRelaNameView>> DoctorGroupViewController::feeds() {
  // A memory warning may have released them: they are built again, as the next showing would.
  view();
  return {familyDoctorOrderView_, NOfamilyDoctorOrderView_};
}

void DoctorGroupViewController::goDeatilViewControllerForRelaNameDetailView(const RelaNameMode& post) {
  auto detail = AllocDeallocViewController::create<RelaNameDetailViewController>();
  detail->setMode(post);
  auto weak = weakSelf<DoctorGroupViewController>();
  detail->setDeleteThisMe([weak](const RelaNameMode& deleted) {
    auto screen = weak.lock();
    if (!screen) return;
    if (auto feed = screen->feeds().first) feed->deleteUserInforDynamicID(deleted.id, deleted);
  });
  if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

void DoctorGroupViewController::goDeatilViewControllerForFalseRelaNameDetailView(const RelaNameMode& post) {
  auto detail = AllocDeallocViewController::create<FalseReDetailViewController>();
  detail->setMode(post);
  auto weak = weakSelf<DoctorGroupViewController>();
  detail->setDeleteSecond([weak](const RelaNameMode& deleted) {
    auto screen = weak.lock();
    if (!screen) return;
    if (auto feed = screen->feeds().second) feed->deleteThisMessageViewControllerRelaNameMode(deleted);
  });
  if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

void DoctorGroupViewController::showAddFriendViewController(const std::string& pid) {
  if (auto navigation = navigationController()) navigation->pushViewController(ContactsScreens::inputAuth(pid), true);
}

void DoctorGroupViewController::goNottificationCenterViewController(int number) {
  BoolEstance::sharedInstance()->setIsNotDideSelect(true);
  auto notices = AllocDeallocViewController::create<NotificationViewController>();
  notices->setNumber(number);
  if (auto navigation = navigationController()) navigation->pushViewController(notices, true);
}

// ---- Sharing ----

void DoctorGroupViewController::shareTheMessage(const RelaNameMode& post) { share(post); }

void DoctorGroupViewController::shareMessage(const RelaNameMode& post) { share(post); }

void DoctorGroupViewController::share(const RelaNameMode& post) {
  const auto icon = UIImageZV::imageWithName(circleKeys::kDefaultShareIcon);
  CircleFeed::sharePost(selfAs<DoctorGroupViewController>(),
                        CircleFeed::shareTextOf(post.content, post.url, CircleFeed::ShareCut::Characters),
                        post.imgs.empty() ? std::string() : post.imgs.front(), icon, icon);
}
