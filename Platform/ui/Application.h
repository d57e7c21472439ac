#pragma once
// The running application, one per process: its delegate, windows and key window,
// life-cycle state, icon badge, URLs, local and remote notifications, background tasks,
// status bar and memory warnings. What the system would do by itself (a tapped notice,
// the end of background time, a memory warning) is started by calling it here, which is
// what tests and the console do. Tests start from reset().

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Value.h"
#include "ui/ApplicationDelegate.h"
#include "ui/LocalNotification.h"

namespace base {
class Timer;
}

namespace ui {

class ActionSheet;
class AlertView;
class Window;

enum class ApplicationState { Active, Inactive, Background };
enum class StatusBarStyle { Default, LightContent };

class Application {
 public:
  using BackgroundTaskId = unsigned long;
  static constexpr BackgroundTaskId kInvalidBackgroundTask = 0;
  // Seconds of background time before the expiration handlers run.
  static constexpr double kBackgroundTimeLimit = 180;

  // Posted with each life-cycle step, after the delegate was told.
  static constexpr const char* kDidFinishLaunchingNotification = "ui.ApplicationDidFinishLaunching";
  static constexpr const char* kWillResignActiveNotification = "ui.ApplicationWillResignActive";
  static constexpr const char* kDidEnterBackgroundNotification = "ui.ApplicationDidEnterBackground";
  static constexpr const char* kWillEnterForegroundNotification = "ui.ApplicationWillEnterForeground";
  static constexpr const char* kDidBecomeActiveNotification = "ui.ApplicationDidBecomeActive";
  static constexpr const char* kWillTerminateNotification = "ui.ApplicationWillTerminate";
  static constexpr const char* kDidReceiveMemoryWarningNotification = "ui.ApplicationDidReceiveMemoryWarning";

  static Application& shared();

  // Starts the application with its delegate, which it keeps for good: launching, then active.
  bool launch(std::shared_ptr<ApplicationDelegate> delegate, const base::Value& options = base::Value::object());
  std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }

  ApplicationState applicationState() const { return state_; }
  void resignActive();     // active → inactive
  void becomeActive();     // inactive → active
  void enterBackground();  // → background (resigning first when active)
  void enterForeground();  // background → inactive → active
  void terminate();
  // Tells the delegate, every controller in every window and the observers.
  void receiveMemoryWarning();

  // Windows in the order made (only those still alive) and the key one.
  std::vector<std::shared_ptr<Window>> windows() const;
  std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }

  // Alerts and sheets standing on any window, oldest first.
  std::vector<std::shared_ptr<AlertView>> standingAlerts() const;
  std::size_t standingAlertCount() const { return standingAlerts().size(); }
  std::vector<std::shared_ptr<ActionSheet>> standingSheets() const;

  int applicationIconBadgeNumber() const { return badgeNumber_; }
  void setApplicationIconBadgeNumber(int number) { badgeNumber_ = number; }

  // URLs open when their scheme is installed; every successful open is recorded.
  bool canOpenURL(const std::string& url) const;
  bool openURL(const std::string& url);
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }
  // http, https, tel, sms and mailto by default.
  void setInstalledSchemes(std::set<std::string> schemes) { schemes_ = std::move(schemes); }
  // Another application hands a URL back; the delegate's answer.
  bool receiveURL(const std::string& url, const std::string& sourceApplication = "");

  void scheduleLocalNotification(LocalNotification notification);
  void presentLocalNotificationNow(LocalNotification notification);
  // Every notice scheduled or presented, in order.
  const std::vector<LocalNotification>& localNotifications() const { return localNotifications_; }
  void cancelAllLocalNotifications() { localNotifications_.clear(); }

  // Registration calls are recorded by name ("registerForRemoteNotifications",
  // "registerUserNotificationSettings:7", "registerForRemoteNotificationTypes:7").
  void registerForRemoteNotifications();
  void registerUserNotificationSettings(int types);
  void registerForRemoteNotificationTypes(int types);
  const std::vector<std::string>& remoteRegistrationCalls() const { return registrationCalls_; }
  // The kinds of notice (badge 1, sound 2, alert 4) the user granted at the last
  // registration of each form; none before asking.
  int currentUserNotificationTypes() const { return userNotificationTypes_; }
  int enabledRemoteNotificationTypes() const { return remoteNotificationTypes_; }
  // The user's answer to the registrations that follow: the kinds granted of those asked
  // (all of them unless set).
  void setNotificationPermissionAnswer(int grantedTypes) { grantedTypes_ = grantedTypes; }
  bool isRegisteredForRemoteNotifications() const { return registered_; }
  // The system's answer to a registration.
  void deliverDeviceToken(const std::string& token);
  void failRemoteRegistration(const std::string& error);
  // A notice arriving in the current state.
  void receiveRemoteNotification(const base::Value& payload);
  // The user tapped a notice: the application turns inactive, the delegate gets the notice, then it is active.
  void openFromRemoteNotification(const base::Value& payload);
  std::optional<BackgroundFetchResult> lastFetchResult() const { return lastFetchResult_; }

  BackgroundTaskId beginBackgroundTask(std::function<void()> expirationHandler);
  void endBackgroundTask(BackgroundTaskId id);
  std::size_t backgroundTaskCount() const { return backgroundTasks_.size(); }
  // The end of background time: every open task's expiration handler runs.
  void expireBackgroundTasks();

  bool isStatusBarHidden() const { return statusBarHidden_; }
  void setStatusBarHidden(bool hidden, bool animated = false);
  StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
  void setStatusBarStyle(StatusBarStyle style, bool animated = false);

  // Brief messages: overlays that go by themselves (a hint, a result), in the order shown.
  // They stay on record after they close, so whoever reads the screen later (the
  // inspector's dump, a test) still learns that the user saw them.
  struct BriefMessage {
    std::string text;
    std::string picture;  // the resource name of the overlay's icon, or ""
    bool operator==(const BriefMessage&) const = default;
  };
  void noteBriefMessage(BriefMessage message) { briefMessages_.push_back(std::move(message)); }
  const std::vector<BriefMessage>& briefMessages() const { return briefMessages_; }
  // The record so far, which starts again empty.
  std::vector<BriefMessage> takeBriefMessages() { return std::exchange(briefMessages_, {}); }

  // While a token lives, touches are refused (screen transitions).
  std::shared_ptr<void> beginIgnoringInteractionEvents();
  bool isIgnoringInteractionEvents() const;
  // While a token lives the interface is still moving (animations, transitions, a tap
  // waiting for a second one); the console waits for it to settle, and for every other
  // piece of work under way (base::activity: requests in flight, decodes).
  std::shared_ptr<void> beginActivity();
  bool isBusy() const;

  // Drops the delegate, windows, records and tokens: a new process, for tests.
  void reset();

 private:
  friend class Window;
  Application();
  void addWindow(const std::shared_ptr<Window>& window);
  void setKeyWindow(const std::shared_ptr<Window>& window) { keyWindow_ = window; }
  void post(const char* name);

  std::shared_ptr<ApplicationDelegate> delegate_;
  ApplicationState state_ = ApplicationState::Active;
  std::vector<std::weak_ptr<Window>> windows_;
  std::weak_ptr<Window> keyWindow_;
  int badgeNumber_ = 0;
  std::set<std::string> schemes_;
  std::vector<std::string> openedURLs_;
  std::vector<LocalNotification> localNotifications_;
  std::vector<std::string> registrationCalls_;
  bool registered_ = false;
  int userNotificationTypes_ = 0;
  int remoteNotificationTypes_ = 0;
  int grantedTypes_ = ~0;
  std::optional<BackgroundFetchResult> lastFetchResult_;
  struct BackgroundTask {
    BackgroundTaskId id;
    std::function<void()> expirationHandler;
  };
  std::vector<BackgroundTask> backgroundTasks_;
  BackgroundTaskId nextTaskId_ = 1;
  std::shared_ptr<base::Timer> backgroundExpiry_;
  bool statusBarHidden_ = false;
  StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
  std::vector<BriefMessage> briefMessages_;
  mutable std::vector<std::weak_ptr<void>> ignoreTokens_;
};

}  // namespace ui
