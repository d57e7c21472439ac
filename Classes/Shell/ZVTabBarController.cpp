#include "Shell/ZVTabBarController.h"

#include <algorithm>
#include <vector>

#include "Account/AccountKeys.h"
#include "Account/ClinicInfo.h"
#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Account/LogoutInfo.h"
#include "Account/PersonalInfo.h"
#include "Clinic/NewServiceViewController.h"
#include "Contacts/NameCardViewController.h"
#include "Messaging/EMCDDeviceManager.h"
#include "Messaging/MessageViewController.h"
#include "Mine/MineViewController.h"
#include "Mine/MySourceController.h"
#include "Questions/MyReplyListViewController.h"
#include "Questions/QuestionAreaViewController.h"
#include "Shell/AppDelegate.h"
#include "Shell/ShellTexts.h"
#include "Shell/SilentRelogin.h"
#include "Shell/ZVTabBar.h"
#include "Tool/BadgeValueButton.h"
#include "Tool/RemoteBytes.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ToolKeys.h"
#include "Tool/UIImageZV.h"
#include "Tool/ZVNavigationController.h"
#include "base/Calendar.h"
#include "base/LocalizedStrings.h"
#include "base/Log.h"
#include "base/Text.h"
#include "base/UserDefaults.h"
#include "services/Analytics.h"
#include "services/im/Client.h"
#include "services/im/Message.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"

namespace {

namespace texts = ShellTexts::ZVTabBar;

// User default prefixes of the message settings, followed by the doctor's pid.
constexpr const char* kSoundKey = "Sound";
constexpr const char* kVibrationKey = "Vibration";
constexpr const char* kClassName = "ZVTabBarController";
// Less time than this since the last sound or vibration, and a new message stays silent.
constexpr double kSoundInterval = 3;

struct Tab {
  const char* title;
  const char* norImage;
  const char* selectedImage;
  const char* event;
};

constexpr Tab kTabs[] = {
    {"服务", "tabbar_service_normal", "tabbar_service_selected", "service"},
    {"消息", "tabbar_message_normal", "tabbar_message_selected", "message"},
    {"名片夹", "tabbar_namecard_normal", "tabbar_namecard_selected", "cardcase"},
    {"我的", "tabbar_mine_normal", "tabbar_mine_selected", "mine"},
};
constexpr int kServiceTab = 0;
constexpr int kMineTab = 3;

// The icon shows at most this many.
constexpr int kMaxIconBadge = 99;
constexpr int kManyUnreadFrom = 100;

// Local notices are quiet from 23:00 to 07:59 under the no-disturb period.
constexpr int kFirstNoticeHour = 8;
constexpr int kLastNoticeHour = 22;

constexpr const char* kNoticeAction = "查看";
constexpr const char* kFriendRequestTextKey = "friend.somebodyAddWithName";
constexpr const char* kReceiveMessageKey = "receiveMessage";
// The first characters of a peer's IM name that say what it is ("did_" for a doctor).
constexpr std::size_t kImNamePrefixLength = 4;

constexpr const char* kCommandKey = "command";
constexpr const char* kLoginCommand = "login";

constexpr const char* kAlertTitle = "提示";
constexpr const char* kOtherDeviceButton = "好";

// The strings table writes its one text placeholder as "%@".
std::string fillPlaceholder(std::string format, const std::string& text) {
  auto at = format.find("%@");
  if (at != std::string::npos) format.replace(at, 2, text);
  return format;
}

// The text of a message's first body as a notice shows it; other kinds give no text.
std::string noticeText(const services::im::Message& message) {
  const auto bodies = message.bodies();
  if (bodies.empty()) return {};
  using services::im::BodyType;
  switch (bodies.front().type) {
    case BodyType::Text:
      return bodies.front().text;
    case BodyType::Image:
      return base::localizedString("message.image");
    case BodyType::Video:
      return base::localizedString("message.vidio");
    case BodyType::Location:
      return base::localizedString("message.location");
    case BodyType::Voice:
      return base::localizedString("message.voice");
    default:
      return {};
  }
}

// A notice due now in the default time zone; a message's notice sounds, a friend request's does not.
void scheduleNoticeNow(const std::string& text, bool withSound) {
  ui::LocalNotification notice;
  notice.fireDate = base::Date::now().timeIntervalSince1970();
  notice.alertBody = text;
  notice.alertAction = kNoticeAction;
  if (withSound) notice.soundName = ui::LocalNotification::kDefaultSoundName;
  ui::Application::shared().scheduleLocalNotification(std::move(notice));
}

std::shared_ptr<services::im::Client> imClient() { return services::im::Client::shared(); }

}  // namespace

ZVTabBarController::ZVTabBarController() : relogin_(SilentRelogin::create()) {
  ui::Application::shared().setStatusBarHidden(false);
}

void ZVTabBarController::viewDidLoad() {
  ui::TabBarController::viewDidLoad();
  std::weak_ptr<ZVTabBarController> weak = selfAs<ZVTabBarController>();
  base::NotificationCenter::defaultCenter().addObserver(std::weak_ptr<void>(selfAs<ZVTabBarController>()),
                                                        AppDelegate::kNotificationGotoVc,
                                                        [weak](const base::Notification& notification) {
                                                          if (auto shell = weak.lock())
                                                            shell->notificationGotoVc(notification);
                                                        });

  auto& defaults = base::UserDefaults::standard();
  const bool loginState = defaults.boolForKey(AccountKeys::kLoginState);
  if (DoctorIdenTool::backIden() != DoctorIdenTool::kVisitor) {
    if (loginState)
      defaults.removeObjectForKey(AccountKeys::kLoginState);
    else
      updateData();
  }

  auto systemBar = ui::TabBarController::tabBar();
  auto customBar = ZVTabBar::create(systemBar->bounds());
  systemBar->addSubview(customBar);
  customTabBar_ = customBar;
  customBar->setDelegate(std::weak_ptr<IWTabBarDelegate>(selfAs<ZVTabBarController>()));

  newServiceVc_ = AllocDeallocViewController::create<NewServiceViewController>();
  messageVc_ = AllocDeallocViewController::create<MessageViewController>();
  nameCardVc_ = AllocDeallocViewController::create<NameCardViewController>();
  mineVc_ = AllocDeallocViewController::create<MineViewController>();
  const std::shared_ptr<ui::ViewController> roots[] = {newServiceVc_, messageVc_, nameCardVc_, mineVc_};
  for (std::size_t i = 0; i < std::size(kTabs); ++i)
    addOneChildController(roots[i], kTabs[i].title, kTabs[i].norImage, kTabs[i].selectedImage);

  if (defaults.boolForKey(ToolKeys::kSignIn)) {
    auto dot = BadgeValueButton::create();
    dot->setBadgeValue(std::string());
    dot->badgeValueWithViewController(*mineVc_, kMineTab);
  }

  messageVc_->addBadgeButton();
  nameCardVc_->addBadgeButton();

  didUnreadMessagesCountChanged();
  registerNotifications();
  setupUnreadMessageCount();
  setupUntreatedApplyCount();
}

void ZVTabBarController::viewWillAppear(bool animated) {
  ui::TabBarController::viewWillAppear(animated);
  // Only the custom bar's buttons are to be seen, not the system's own.
  auto systemBar = ui::TabBarController::tabBar();
  const auto subviews = systemBar->subviews();
  for (const auto& subview : subviews)
    if (std::dynamic_pointer_cast<ui::Control>(subview)) subview->removeFromSuperview();
}

void ZVTabBarController::viewDidAppear(bool animated) {
  ui::TabBarController::viewDidAppear(animated);
  services::Analytics::shared()->beginLogPageView(kClassName);
}

void ZVTabBarController::viewDidDisappear(bool animated) {
  ui::TabBarController::viewDidDisappear(animated);
  services::Analytics::shared()->endLogPageView(kClassName);
}

void ZVTabBarController::addOneChildController(const std::shared_ptr<ui::ViewController>& childVc,
                                               const std::string& title, const std::string& norImage,
                                               const std::string& selectedImage) {
  childVc->view()->setBackgroundColor(ui::Color::whiteColor());
  childVc->setTitle(title);
  auto item = childVc->tabBarItem();
  item->setImage(UIImageZV::imageWithName(norImage));
  // Pictures are never tinted here, so the selected one always shows in its own colours.
  item->setSelectedImage(UIImageZV::imageWithName(selectedImage));
  addTab(ZVNavigationController::create(childVc));
  if (auto bar = customTabBar_.lock()) bar->addTabBarButton(item);
}

void ZVTabBarController::tabBar(ZVTabBar&, int, int to) {
  if (to >= 0 && to < static_cast<int>(std::size(kTabs))) services::Analytics::shared()->event(kTabs[to].event);
  setSelectedIndex(to);
}

void ZVTabBarController::registerNotifications() {
  unregisterNotifications();
  imClient()->addDelegate(std::weak_ptr<services::im::ClientDelegate>(selfAs<ZVTabBarController>()));
}

void ZVTabBarController::unregisterNotifications() { imClient()->removeDelegate(this); }

void ZVTabBarController::setupUnreadMessageCount() {
  const auto count = static_cast<int>(std::min<std::size_t>(imClient()->totalUnreadMessagesCount(), 1u << 30));
  if (messageVc_) {
    if (count < 1) {
      messageVc_->reloadBadgeValue(std::nullopt);
      messageVc_->tabBarItem()->setBadgeValue(std::nullopt);
    } else {
      messageVc_->reloadBadgeValue(std::to_string(count));
    }
  }
  ui::Application::shared().setApplicationIconBadgeNumber(count < kManyUnreadFrom ? count : kMaxIconBadge);
}

void ZVTabBarController::setupUntreatedApplyCount() {
  if (nameCardVc_) nameCardVc_->getFriendArray();
}

bool ZVTabBarController::needShowNotification(const std::string& fromChatter) {
  const auto ignored = imClient()->ignoredGroupIds();
  return std::find(ignored.begin(), ignored.end(), fromChatter) == ignored.end();
}

void ZVTabBarController::playSoundAndVibration() {
  const auto now = base::Date::now();
  if (lastPlaySoundDate_ && now.timeIntervalSince(*lastPlaySoundDate_) < kSoundInterval) {
    base::logDebug() << "new message: too soon after the last sound, nothing played";
    return;
  }
  lastPlaySoundDate_ = now;
  const std::string pid = DoctorInfo::doctorInfo().pid;
  auto& defaults = base::UserDefaults::standard();
  auto device = EMCDDeviceManager::sharedInstance();
  if (defaults.boolForKey(std::string(kSoundKey) + pid)) device->playNewMessageSound();
  if (defaults.boolForKey(std::string(kVibrationKey) + pid)) device->playVibration();
}

void ZVTabBarController::showNotificationWithMessage(const MessagePtr& message) {
  auto client = imClient();
  if (client->pushOptions().displayStyle != services::im::PushDisplayStyle::MessageContent) {
    scheduleNoticeNow(base::localizedString(kReceiveMessageKey), true);
    return;
  }
  const std::string peer = message->conversationChatter();
  const std::string realName = base::stringMember(message->ext(), "fromRealName");
  std::string sender = !realName.empty() ? realName : "用户" + base::text::utf16Substr(peer, kImNamePrefixLength);
  if (message->isGroup()) {
    for (const auto& group : client->groupList()) {
      if (group.groupId != peer) continue;
      sender = message->groupSenderName() + "(" + group.subject + ")";
      break;
    }
  }
  scheduleNoticeNow(sender + ":" + noticeText(*message), true);
}

void ZVTabBarController::notificationGotoVc(const base::Notification& notification) {
  const int t = base::intValue(base::member(notification.userInfo, "t"));
  std::shared_ptr<ui::ViewController> root;
  std::shared_ptr<ui::ViewController> screen;
  int tab = kServiceTab;
  if (t == 1 || t == 2) {
    auto questions = AllocDeallocViewController::create<QuestionAreaViewController>();
    questions->setPushType(t);
    screen = questions;
    root = newServiceVc_;
  } else if (t == 3) {
    screen = AllocDeallocViewController::create<MyReplyListViewController>();
    root = newServiceVc_;
  } else if (t == 4) {
    screen = AllocDeallocViewController::create<MySourceController>();
    root = mineVc_;
    tab = kMineTab;
  } else {
    return;
  }
  setSelectedIndex(tab);
  if (auto navigation = root ? root->navigationController() : nullptr) navigation->pushViewController(screen, true);
}

void ZVTabBarController::showMessage(const std::optional<std::string>& text) {
  if (!text) return;
  ScreenMessage::showMessage(*text);
}

void ZVTabBarController::updateData() { relogin_->updateData(); }

void ZVTabBarController::autoLogin() { relogin_->autoLogin(); }

void ZVTabBarController::didUnreadMessagesCountChanged() { setupUnreadMessageCount(); }

void ZVTabBarController::didFinishedReceiveOfflineMessages(const std::vector<MessagePtr>&) {
  setupUnreadMessageCount();
}

void ZVTabBarController::didReceiveMessage(const MessagePtr& message) {
  if (!message) return;
  if (message->isGroup() && !needShowNotification(message->conversationChatter())) return;
  if (ui::Application::shared().applicationState() == ui::ApplicationState::Active) {
    playSoundAndVibration();
    return;
  }
  switch (imClient()->pushOptions().noDisturbStatus) {
    case services::im::NoDisturbStatus::Period: {
      const auto hour = base::Calendar().components(base::Date::now()).hour.value_or(-1);
      if (hour >= kFirstNoticeHour && hour <= kLastNoticeHour) showNotificationWithMessage(message);
      break;
    }
    case services::im::NoDisturbStatus::Off:
      showNotificationWithMessage(message);
      break;
    default:
      break;
  }
}

void ZVTabBarController::didReceiveCmdMessage(const MessagePtr& cmdMessage) {
  if (!cmdMessage) return;
  const base::Value ext = cmdMessage->ext();
  base::logInfo() << "command message: " << ext.dump();
  if (base::stringMember(ext, kCommandKey) == kLoginCommand) autoLogin();
}

void ZVTabBarController::didReceiveBuddyRequest(const std::string& username, const std::string&) {
  playSoundAndVibration();
  if (ui::Application::shared().applicationState() != ui::ApplicationState::Active)
    scheduleNoticeNow(fillPlaceholder(base::localizedString(kFriendRequestTextKey), username), false);
  setupUntreatedApplyCount();
}

void ZVTabBarController::didRemovedByBuddy(const std::string& username) {
  imClient()->removeConversationByChatter(username, true, true);
  if (messageVc_) messageVc_->refreshDataSource();
  if (nameCardVc_) nameCardVc_->getFriendArray();
}

void ZVTabBarController::didAcceptedByBuddy(const std::string&) {
  if (nameCardVc_) nameCardVc_->getFriendArray();
}

void ZVTabBarController::didAcceptBuddySucceed(const std::string&) {
  if (nameCardVc_) nameCardVc_->getFriendArray();
}

void ZVTabBarController::didLoginFromOtherDevice() {
  std::weak_ptr<ZVTabBarController> weak = selfAs<ZVTabBarController>();
  imClient()->asyncLogoff(false, [weak](std::optional<services::im::Error>) {
    auto shell = weak.lock();
    if (!shell) return;
    rememberAvatar(PersonalInfo::personalInfo().photo, LogoutInfo::logoutInfo().phone);
    DoctorInfo::removeDoctorInfo();
    PersonalInfo::removePersonInfo();
    ClinicInfo::removeClinicInfo();
    if (shell->newServiceVc_) shell->newServiceVc_->removeAlertView();
    shell->removeFromParentViewController();
    AppDelegate::showLogin();
    ui::AlertView::create(kAlertTitle, texts::kOtherDeviceText, {}, kOtherDeviceButton)->show();
  });
}

void ZVTabBarController::rememberAvatar(const std::string& photo, const std::string& phone) {
  // The record is read again when the bytes arrive: only the log-in it was taken for gets them.
  RemoteBytes::fetch(photo, [phone](base::Bytes bytes) {
    LogoutInfo remembered = LogoutInfo::logoutInfo();
    if (remembered.phone != phone) return;
    remembered.iconData = std::move(bytes);
    remembered.saveLogoutInfo(remembered);
  });
}
