#pragma once
// The root of the signed-in application: four navigation stacks ("服务", "消息", "名片夹",
// "我的") under the custom tab bar, the sign-in dot on "我的", and the screens that a touched
// push notice asks for. It owns the unread counter that the message tab observes and
// answers the counter's events that concern the whole application: the friends changed
// (the name-card tab counts again), the server's command to log in again (the silent
// re-login) and the log-in of the same account on another device (the forced log-out).

#include <memory>
#include <string>

#include "Messaging/MessagingScreens.h"
#include "Shell/IWTabBarDelegate.h"
#include "base/NotificationCenter.h"
#include "ui/TabBarController.h"

class SilentRelogin;
class ZVTabBar;

class ZVTabBarController : public ui::TabBarController, public IWTabBarDelegate, public UnreadCounter::Observer {
 public:
  // Shows the status bar.
  ZVTabBarController();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // A touched button of the custom bar: the tab's analytics event, then the tab.
  void tabBar(ZVTabBar& tabBar, int from, int to) override;
  using ui::TabBarController::tabBar;

  // The name-card tab counts the pending friend applications and asks for the colleagues.
  void friendsChanged() override;
  // The silent re-login of the remembered account.
  void loginCommandReceived() override;
  // The session ends (AccountSession::endSignedInElsewhere); the services tab's pending alert
  // goes, the log-in screen becomes the root and an alert says why.
  void loggedInElsewhere() override;

 private:
  // One tab: the root wrapped in its navigation stack, and its button on the custom bar.
  void addOneChildController(const std::shared_ptr<ui::ViewController>& childVc, const std::string& title,
                             const std::string& norImage, const std::string& selectedImage);
  // Opens the screen that a touched push notice asks for by its "t".
  void notificationGotoVc(const base::Notification& notification);

  std::shared_ptr<ui::ViewController> newServiceVc_;
  std::shared_ptr<ui::ViewController> messageVc_;
  std::shared_ptr<ui::ViewController> nameCardVc_;
  std::shared_ptr<ui::ViewController> mineVc_;
  std::weak_ptr<ZVTabBar> customTabBar_;
  std::shared_ptr<UnreadCounter> counter_ = UnreadCounter::create();
  std::shared_ptr<SilentRelogin> relogin_;
};
