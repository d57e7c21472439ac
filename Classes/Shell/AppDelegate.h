#pragma once
// The application delegate: the launch sequence that sets up the platform services, the
// local databases and the window, installs the first screen and checks for a new version;
// afterwards it forwards the life-cycle and push events and takes in the IM service's
// friend requests. Every screen that replaces the main screen reaches the window here.

#include <memory>
#include <string>

#include "services/im/ClientDelegate.h"
#include "ui/AlertViewDelegate.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"

namespace ui {
class ViewController;
class Window;
}  // namespace ui

class AppDelegate : public ui::ApplicationDelegate,
                    public services::im::ClientDelegate,
                    public ui::AlertViewDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
 public:
  // Posted when a touched push notice asks for a screen; user info {"t": "1".."4"}.
  static constexpr const char* kNotificationGotoVc = "notificationGotoVc";

  // The running application's delegate; null when the application runs another one.
  static std::shared_ptr<AppDelegate> shared();

  std::shared_ptr<ui::Window> window() const { return window_; }

  // The only ways the main screen changes: each makes a new screen the root of the
  // application's window (the key window while no application delegate runs, as when a
  // screen is tried on its own).
  static void showGuide();
  static void showTabShell();
  // The log-in screen at the root of its navigation stack, the status bar shown.
  static void showLogin();
  // The tab shell for a signed-in doctor, else the log-in screen.
  static void showShellOrLogin();
  // After a registration: the new doctor's profile, which leads on to the tab shell.
  static void showRegisteredProfile();
  ui::Application::BackgroundTaskId identifier() const { return identifier_; }

  bool didFinishLaunchingWithOptions(ui::Application& app, const base::Value& options) override;
  void applicationWillResignActive(ui::Application& app) override;
  void applicationDidEnterBackground(ui::Application& app) override;
  void applicationWillEnterForeground(ui::Application& app) override;
  void applicationDidBecomeActive(ui::Application& app) override;
  void applicationWillTerminate(ui::Application& app) override;
  void applicationDidReceiveMemoryWarning(ui::Application& app) override;

  void didRegisterForRemoteNotificationsWithDeviceToken(ui::Application& app, const std::string& token) override;
  void didFailToRegisterForRemoteNotificationsWithError(ui::Application& app, const std::string& error) override;
  void didReceiveRemoteNotification(ui::Application& app, const base::Value& payload) override;
  void didReceiveRemoteNotificationWithCompletion(ui::Application& app, const base::Value& payload,
                                                  std::function<void(ui::BackgroundFetchResult)> completion) override;
  bool openURL(ui::Application& app, const std::string& url, const std::string& sourceApplication) override;
  bool handleOpenURL(ui::Application& app, const std::string& url) override;

  // The IM service's chat-manager delegate: this object, once, delivered on the main queue.
  void registerIMNotification();
  void unRegisterIMNotification();
  void didReceiveBuddyRequest(const std::string& username, const std::string& message) override;

  // Asks the club host for the newest version; a different one is offered in an alert.
  void checkUpdate();
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  std::shared_ptr<ui::Window> window_;
  ui::Application::BackgroundTaskId identifier_ = ui::Application::kInvalidBackgroundTask;
};
