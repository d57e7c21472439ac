#pragma once
// Told of the application's launch, life-cycle steps, notices, URLs and memory warnings.

#include <functional>
#include <string>

#include "base/Value.h"

namespace ui {

class Application;
struct LocalNotification;

enum class BackgroundFetchResult { NewData, NoData, Failed };

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;

  virtual bool didFinishLaunchingWithOptions(Application&, const base::Value& /*options*/) { return true; }
  virtual void applicationWillResignActive(Application&) {}
  virtual void applicationDidEnterBackground(Application&) {}
  virtual void applicationWillEnterForeground(Application&) {}
  virtual void applicationDidBecomeActive(Application&) {}
  virtual void applicationWillTerminate(Application&) {}
  virtual void applicationDidReceiveMemoryWarning(Application&) {}

  virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::string& /*token*/) {}
  virtual void didFailToRegisterForRemoteNotificationsWithError(Application&, const std::string& /*error*/) {}
  virtual void didReceiveRemoteNotification(Application&, const base::Value& /*payload*/) {}
  // The form with a completion, which the application calls when the delegate has it; by
  // default the plain form, then the completion with "no data".
  virtual void didReceiveRemoteNotificationWithCompletion(Application& app, const base::Value& payload,
                                                          std::function<void(BackgroundFetchResult)> completion) {
    didReceiveRemoteNotification(app, payload);
    completion(BackgroundFetchResult::NoData);
  }
  virtual void didReceiveLocalNotification(Application&, const LocalNotification&) {}

  // A URL handed back by another application; by default the older handleOpenURL.
  virtual bool openURL(Application& app, const std::string& url, const std::string& /*sourceApplication*/) {
    return handleOpenURL(app, url);
  }
  virtual bool handleOpenURL(Application&, const std::string& /*url*/) { return false; }
};

}  // namespace ui
