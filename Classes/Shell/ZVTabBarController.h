#pragma once
// The root of the signed-in application: four navigation stacks ("服务", "消息", "名片夹",
// "我的") under the custom tab bar, the badges of the message and name-card tabs and of
// the application icon, and the IM events that concern the whole application: unread
// counts, sound and vibration, local notices, friend-list changes, the server's command
// to log in again and the forced log-out when the account signs in on another device.
// It also opens the screens that a touched push notice asks for.

#include <memory>
#include <optional>
#include <string>

#include "Shell/IWTabBarDelegate.h"
#include "base/Date.h"
#include "base/NotificationCenter.h"
#include "services/im/ClientDelegate.h"
#include "ui/TabBarController.h"

class MessageViewController;
class MineViewController;
class NameCardViewController;
class NewServiceViewController;
class SilentRelogin;
class ZVTabBar;

namespace ui {
class Window;
}

class ZVTabBarController : public ui::TabBarController,
                           public IWTabBarDelegate,
                           public services::im::ClientDelegate {
 public:
  // Shows the status bar.
  ZVTabBarController();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // One tab: the root wrapped in its navigation stack, and its button on the custom bar.
  void addOneChildController(const std::shared_ptr<ui::ViewController>& childVc, const std::string& title,
                             const std::string& norImage, const std::string& selectedImage);
  // A touched button of the custom bar: the tab's analytics event, then the tab.
  void tabBar(ZVTabBar& tabBar, int from, int to) override;
  using ui::TabBarController::tabBar;

  void registerNotifications();
  void unregisterNotifications();

  // The IM service's unread count on the message tab and the application icon.
  void setupUnreadMessageCount();
  // The stored pending friend applications on the name-card tab.
  void setupUntreatedApplyCount();
  // NO for a group whose notices the doctor ignores.
  bool needShowNotification(const std::string& fromChatter);
  void playSoundAndVibration();
  void showNotificationWithMessage(const MessagePtr& message);
  // Opens the screen that a touched push notice asks for by its "t".
  void notificationGotoVc(const base::Notification& notification);
  // An alert titled "提示" with the text and "确定"; nothing for a missing text.
  void showMessage(const std::optional<std::string>& text);

  // The silent re-login of a stored session: updateData loads the remembered log-in and
  // sends autoLogin, which the server's command "login" also sends.
  void updateData();
  void autoLogin();

  // IM chat-manager events.
  void didUnreadMessagesCountChanged() override;
  void didFinishedReceiveOfflineMessages(const std::vector<MessagePtr>& offlineMessages) override;
  void didReceiveMessage(const MessagePtr& message) override;
  void didReceiveCmdMessage(const MessagePtr& cmdMessage) override;
  void didReceiveBuddyRequest(const std::string& username, const std::string& message) override;
  void didRemovedByBuddy(const std::string& username) override;
  void didAcceptedByBuddy(const std::string& username) override;
  void didAcceptBuddySucceed(const std::string& username) override;
  void didLoginFromOtherDevice() override;

  const std::shared_ptr<NewServiceViewController>& newServiceVc() const { return newServiceVc_; }
  const std::shared_ptr<MessageViewController>& messageVc() const { return messageVc_; }
  const std::shared_ptr<NameCardViewController>& nameCardVc() const { return nameCardVc_; }
  const std::shared_ptr<MineViewController>& mineVc() const { return mineVc_; }
  std::shared_ptr<ZVTabBar> customTabBar() const { return customTabBar_.lock(); }
  const std::optional<base::Date>& lastPlaySoundDate() const { return lastPlaySoundDate_; }
  // The silent re-login and the remembered log-in it sends.
  const std::shared_ptr<SilentRelogin>& relogin() const { return relogin_; }

 private:
  // The application's window, where the log-in screen replaces the shell.
  // Keeps the avatar with the remembered log-in of `phone`, fetched off the main thread.
  static void rememberAvatar(const std::string& photo, const std::string& phone);

  std::shared_ptr<NewServiceViewController> newServiceVc_;
  std::shared_ptr<MessageViewController> messageVc_;
  std::shared_ptr<NameCardViewController> nameCardVc_;
  std::shared_ptr<MineViewController> mineVc_;
  std::weak_ptr<ZVTabBar> customTabBar_;
  std::optional<base::Date> lastPlaySoundDate_;
  std::shared_ptr<SilentRelogin> relogin_;
};
