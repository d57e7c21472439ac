/*
 * Builds the signed-in shell when its view loads and routes later events into it. viewDidLoad()
 * lays the custom bar over the system one, makes the four root screens, gives each a navigation
 * stack and a button, and then starts the unread counter. Touches come back through tabBar(),
 * notices through notificationGotoVc() and counter events through the observer overrides, which
 * work on the roots and the re-login kept as members. The custom bar has to exist before the tabs
 * are added, since addOneChildController() reaches it through customTabBar_.
 */
#include "Shell/ZVTabBarController.h"

#include "Account/AccountKeys.h"
#include "Account/AccountSession.h"
#include "Account/DoctorIdenTool.h"
#include "Clinic/ClinicScreens.h"
#include "Contacts/ContactsScreens.h"
#include "Mine/MineScreens.h"
#include "Questions/QuestionsScreens.h"
#include "Shell/AppDelegate.h"
#include "Shell/ShellTexts.h"
#include "Shell/SilentRelogin.h"
#include "Shell/ZVTabBar.h"
#include "Tool/BadgeValueButton.h"
#include "Tool/TabBarControls.h"
#include "Tool/ToolKeys.h"
#include "Tool/UIImageZV.h"
#include "Tool/ZVNavigationController.h"
#include "base/UserDefaults.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"

namespace {

namespace zVTabBarTexts = ShellTexts::ZVTabBar;

// The page name for both beginLogPageView() and endLogPageView(); the two calls pair up only while
// they pass the same name.
constexpr const char* kClassName = "ZVTabBarController";

struct Tab {
  const char* title;
  const char* norImage;
  const char* selectedImage;
  const char* event;
};

// The position in this table is the tab's index everywhere: viewDidLoad() pairs entry i with
// roots[i], tabBar() looks up the event by the touched index, and kServiceTab and kMineTab name
// positions in it. Reordering the tabs means changing all of these together.
constexpr Tab kTabs[] = {
    {"服务", "tabbar_service_normal", "tabbar_service_selected", "service"},
    {"消息", "tabbar_message_normal", "tabbar_message_selected", "message"},
    {"名片夹", "tabbar_namecard_normal", "tabbar_namecard_selected", "cardcase"},
    {"我的", "tabbar_mine_normal", "tabbar_mine_selected", "mine"},
};
constexpr int kServiceTab = 0;
constexpr int kMineTab = 3;

constexpr const char* kAlertTitle = "提示";
constexpr const char* kOtherDeviceButton = "好";

}  // namespace

ZVTabBarController::ZVTabBarController() : relogin_(SilentRelogin::create()) {
  ui::Application::shared().setStatusBarHidden(false);
}

void ZVTabBarController::viewDidLoad() {
  ui::TabBarController::viewDidLoad();
  // The block holds the shell weakly, so a registered observer does not keep it alive; a notice
  // that comes after the shell is gone does nothing.
  std::weak_ptr<ZVTabBarController> weak = selfAs<ZVTabBarController>();
  base::NotificationCenter::defaultCenter().addObserver(std::weak_ptr<void>(selfAs<ZVTabBarController>()),
                                                        AppDelegate::kNotificationGotoVc,
                                                        [weak](const base::Notification& notification) {
                                                          if (auto shell = weak.lock())
                                                            shell->notificationGotoVc(notification);
                                                        });

  auto& defaults = base::UserDefaults::standard();
  // Only a log-in of this run spares the silent one: the flag of a run that ended between its
  // log-in and its shell stands for a session this run did not make, which the service renews
  // before the tabs are made.
  const bool loggedInThisRun = defaults.boolSetThisRun(AccountKeys::kLoginState);
  // A visitor skips both steps, so the flag is left as it is. For anyone else the flag is used up
  // here, after loggedInThisRun was read from it, and the silent log-in runs only when that was
  // false.
  if (DoctorIdenTool::backIden() != DoctorIdenTool::kVisitor) {
    defaults.removeObjectForKey(AccountKeys::kLoginState);
    if (!loggedInThisRun) relogin_->updateData();
  }

  auto systemBar = ui::TabBarController::tabBar();
  auto customBar = ZVTabBar::create(systemBar->bounds());
  systemBar->addSubview(customBar);
  // The member only watches the bar. The local pointer ends with this method, so from then on the
  // view tree has to hold it.
  customTabBar_ = customBar;
  customBar->setDelegate(std::weak_ptr<IWTabBarDelegate>(selfAs<ZVTabBarController>()));

  newServiceVc_ = ClinicScreens::newServiceTab();
  messageVc_ = MessagingScreens::messageTab();
  nameCardVc_ = ContactsScreens::nameCardTab();
  mineVc_ = MineScreens::mineTab();
  const std::shared_ptr<ui::ViewController> roots[] = {newServiceVc_, messageVc_, nameCardVc_, mineVc_};
  for (std::size_t i = 0; i < std::size(kTabs); ++i)
    addOneChildController(roots[i], kTabs[i].title, kTabs[i].norImage, kTabs[i].selectedImage);

  if (defaults.boolForKey(ToolKeys::kSignIn)) {
    auto dot = BadgeValueButton::create();
    dot->setBadgeValue(std::string());
    dot->badgeValueWithViewController(*mineVc_, kMineTab);
  }

  MessagingScreens::addUnreadBadge(messageVc_);
  ContactsScreens::addUnreadBadge(nameCardVc_);

  // The observers are registered before start() and refresh(), so the first counts already find
  // their listeners. The closing friendsChanged() is called directly to fill the name-card tab
  // once without waiting for an event.
  counter_->addObserver(std::weak_ptr<UnreadCounter::Observer>(selfAs<ZVTabBarController>()));
  MessagingScreens::observe(messageVc_, *counter_);
  counter_->start();
  counter_->refresh();
  friendsChanged();
}

void ZVTabBarController::viewWillAppear(bool animated) {
  ui::TabBarController::viewWillAppear(animated);
  // Only the custom bar's buttons are to be seen, not the system's own.
  TabBarControls::removeSystemButtons(*ui::TabBarController::tabBar());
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
  // The same item serves the controller and the custom bar. Its pictures are set before the bar
  // gets it, because ZVTabBarButton::setItem() reads them once and does not follow later changes.
  auto item = childVc->tabBarItem();
  item->setImage(UIImageZV::imageWithName(norImage));
  // Pictures are never tinted here, so the selected one always shows in its own colours.
  item->setSelectedImage(UIImageZV::imageWithName(selectedImage));
  addTab(ZVNavigationController::create(childVc));
  if (auto bar = customTabBar_.lock()) bar->addTabBarButton(item);
}

void ZVTabBarController::tabBar(ZVTabBar&, int, int to) {
  // The check keeps the read inside kTabs: 2 logs "cardcase", while -1 or 4 logs nothing.
  if (to >= 0 && to < static_cast<int>(std::size(kTabs))) services::Analytics::shared()->event(kTabs[to].event);
  setSelectedIndex(to);
}

void ZVTabBarController::notificationGotoVc(const base::Notification& notification) {
  // The value picks both the screen and the tab it opens on: 1 and 2 give the question area and 3
  // the replies, all on the services tab, while 4 gives the sources on tab 3. Any other value
  // returns before the selection changes, so the user stays where they are.
  const int t = base::intValue(base::member(notification.userInfo, "t"));
  std::shared_ptr<ui::ViewController> root;
  std::shared_ptr<ui::ViewController> screen;
  int tab = kServiceTab;
  if (t == 1 || t == 2) {
    screen = QuestionsScreens::questionAreaFromNotice(t);
    root = newServiceVc_;
  } else if (t == 3) {
    screen = QuestionsScreens::myReplies();
    root = newServiceVc_;
  } else if (t == 4) {
    screen = MineScreens::mySources();
    root = mineVc_;
    tab = kMineTab;
  } else {
    return;
  }
  // The tab is selected first, so the screen is pushed on the stack being shown. Without a root or
  // its navigation controller, only the tab changes.
  setSelectedIndex(tab);
  if (auto navigation = root ? root->navigationController() : nullptr) navigation->pushViewController(screen, true);
}

void ZVTabBarController::friendsChanged() {
  if (nameCardVc_) ContactsScreens::reloadFriends(nameCardVc_);
}

// The remembered log-in, whichever way the doctor signed in: the one an explicit log-in
// kept is the one a relaunch would use.
void ZVTabBarController::loginCommandReceived() { relogin_->updateData(); }

void ZVTabBarController::loggedInElsewhere() {
  std::weak_ptr<ZVTabBarController> weak = selfAs<ZVTabBarController>();
  // The log-out work waits in this block, and all of it, the log-in screen and the alert included,
  // is skipped if the shell has gone by then.
  AccountSession::endSignedInElsewhere(weak, [weak] {
    auto shell = weak.lock();
    if (!shell) return;
    if (shell->newServiceVc_) ClinicScreens::removeAlertView(shell->newServiceVc_);
    // The locked `shell` keeps the object alive through its own removal. The alert is made after
    // showLogin(), so the change of root comes before it.
    shell->removeFromParentViewController();
    AppDelegate::showLogin();
    ui::AlertView::create(kAlertTitle, zVTabBarTexts::kOtherDeviceText, {}, kOtherDeviceButton)->show();
  });
}
