/*
 * Takes the shared application through launch, background, foreground, notices, URLs and
 * permissions, and checks what reaches its delegate and what it records. The recording delegate
 * turns callbacks into strings, some with the application state at that moment, so one list
 * comparison covers both order and state. Tests that look at delegate calls launch with it first,
 * and the manual clock decides when background time has run out. The application and the screen
 * are shared objects, so a test that changes their settings works on state that is not its own.
 */
#include "ui/Application.h"

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using ui::Application;
using ui::ApplicationState;

struct Recorder : ui::ApplicationDelegate {
  std::vector<std::string> calls;
  std::shared_ptr<ui::Window> window;
  bool didFinishLaunchingWithOptions(Application& app, const base::Value&) override {
    // The state is written into the entry because launch has to run while the application is still
    // inactive; any other state would show as a question mark and fail the comparison.
    calls.push_back(std::string("launch ") + (app.applicationState() == ApplicationState::Inactive ? "inactive" : "?"));
    // Kept in a member so the window outlives this call and can be compared with the application's
    // key window.
    window = ui::Window::create();
    window->setRootViewController(ui::ViewController::create());
    window->makeKeyAndVisible();
    return true;
  }
  void applicationWillResignActive(Application&) override { calls.push_back("resign"); }
  void applicationDidEnterBackground(Application&) override { calls.push_back("background"); }
  void applicationWillEnterForeground(Application&) override { calls.push_back("foreground"); }
  void applicationDidBecomeActive(Application& app) override {
    calls.push_back("active");
    // Clears the badge on activation. The life cycle test sets 12, goes to the background and
    // back, and so reads 0.
    app.setApplicationIconBadgeNumber(0);
  }
  void didReceiveRemoteNotificationWithCompletion(Application& app, const base::Value& payload,
                                                  std::function<void(ui::BackgroundFetchResult)> done) override {
    // The value goes through stringValue, so a payload may carry t as a number or as text: 2 gives
    // "t=2" and "4" gives "t=4".
    calls.push_back("notice t=" + base::stringValue(payload["t"]) +
                    (app.applicationState() == ApplicationState::Inactive ? " inactive" : " active"));
    // The result handed over here is what the application later returns from lastFetchResult().
    done(ui::BackgroundFetchResult::NewData);
  }
  void didRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::string& token) override {
    calls.push_back("token " + token);
  }
  // A search backwards from position 0 can match at the start alone, which makes this a prefix
  // test: wx123 passes and qq does not.
  bool handleOpenURL(Application&, const std::string& url) override { return url.rfind("wx", 0) == 0; }
};

struct ApplicationTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness harness;
  Application& app = Application::shared();
  std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
};

TEST_F(ApplicationTest, LaunchAndLifeCycleReachTheDelegateInOrder) {
  std::vector<std::string> posted;
  base::NotificationCenter::defaultCenter().addObserver(Application::kDidEnterBackgroundNotification,
                                                        [&](const base::Notification& n) { posted.push_back(n.name); });
  ASSERT_TRUE(harness.launch(delegate));
  EXPECT_EQ(app.keyWindow(), delegate->window);
  app.setApplicationIconBadgeNumber(12);
  app.enterBackground();
  EXPECT_EQ(app.applicationState(), ApplicationState::Background);
  app.enterForeground();
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"launch inactive", "active", "resign", "background",
                                                       "foreground", "active"}));
  EXPECT_EQ(posted, (std::vector<std::string>{Application::kDidEnterBackgroundNotification}));
  EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
}

TEST_F(ApplicationTest, ATappedNoticeArrivesWhileInactiveAndTheApplicationThenTurnsActive) {
  harness.launch(delegate);
  delegate->calls.clear();
  app.openFromRemoteNotification({{"t", 2}});
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"resign", "notice t=2 inactive", "active"}));
  EXPECT_EQ(app.lastFetchResult(), ui::BackgroundFetchResult::NewData);
  delegate->calls.clear();
  app.enterBackground();
  // From the background the application first comes to the foreground, then hands over the notice
  // while inactive, and turns active last. From the active state above it resigns first instead.
  app.openFromRemoteNotification({{"t", "4"}});
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"resign", "background", "foreground", "notice t=4 inactive",
                                                       "active"}));
  delegate->calls.clear();
  app.receiveRemoteNotification({{"t", 1}});
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"notice t=1 active"}));
}

TEST_F(ApplicationTest, BackgroundTasksExpireWhenTheBackgroundTimeRunsOut) {
  harness.launch(delegate);
  int expired = 0;
  // Declared before the block that uses it, since the block captures it by reference and runs
  // after beginBackgroundTask() has assigned the real id.
  Application::BackgroundTaskId id = Application::kInvalidBackgroundTask;
  app.enterBackground();
  id = app.beginBackgroundTask([&] {
    ++expired;
    app.endBackgroundTask(id);
  });
  // Ended before the time is up, so its block must not run; if it did, the count would reach 2.
  auto kept = app.beginBackgroundTask([&] { ++expired; });
  app.endBackgroundTask(kept);
  EXPECT_EQ(app.backgroundTaskCount(), 1u);
  // One unit short of the limit nothing has expired; the single unit added next reaches the limit
  // exactly.
  clock.advance(Application::kBackgroundTimeLimit - 1);
  EXPECT_EQ(expired, 0);
  clock.advance(1);
  EXPECT_EQ(expired, 1);
  EXPECT_EQ(app.backgroundTaskCount(), 0u);

  app.enterForeground();
  app.beginBackgroundTask([&] { ++expired; });
  clock.advance(Application::kBackgroundTimeLimit * 2);
  EXPECT_EQ(expired, 1) << "time runs out only in the background";
}

TEST_F(ApplicationTest, UrlsOpenOnlyForInstalledSchemesAndEveryCallIsRecorded) {
  harness.launch(delegate);
  EXPECT_TRUE(app.openURL("tel://10086"));
  EXPECT_FALSE(app.canOpenURL("weixin://"));
  EXPECT_FALSE(app.openURL("weixin://"));
  app.setInstalledSchemes({"weixin"});
  EXPECT_TRUE(app.openURL("weixin://"));
  EXPECT_FALSE(app.openURL("no scheme"));
  // The two refused attempts leave no trace here: the one made before the scheme was installed and
  // the text without a scheme.
  EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"tel://10086", "weixin://"}));
  EXPECT_TRUE(app.receiveURL("wx123://back", "com.other"));
  EXPECT_FALSE(app.receiveURL("qq://back"));

  app.registerForRemoteNotifications();
  app.registerUserNotificationSettings(7);
  EXPECT_EQ(app.remoteRegistrationCalls(),
            (std::vector<std::string>{"registerForRemoteNotifications", "registerUserNotificationSettings:7"}));
  app.deliverDeviceToken("abcd");
  EXPECT_EQ(delegate->calls.back(), "token abcd");

  ui::LocalNotification notice;
  notice.alertBody = "Dr. Li: hello";
  notice.alertAction = "View";
  notice.soundName = ui::LocalNotification::kDefaultSoundName;
  app.presentLocalNotificationNow(notice);
  ASSERT_EQ(app.localNotifications().size(), 1u);
  EXPECT_EQ(app.localNotifications()[0].alertBody, "Dr. Li: hello");
  // A notice presented at once carries no fire date.
  EXPECT_FALSE(app.localNotifications()[0].fireDate);
}

TEST_F(ApplicationTest, NoticeKindsAreThoseTheUserGrantedOfTheAsked) {
  EXPECT_EQ(app.currentUserNotificationTypes(), 0);
  EXPECT_EQ(app.enabledRemoteNotificationTypes(), 0);
  app.registerUserNotificationSettings(7);
  EXPECT_EQ(app.currentUserNotificationTypes(), 7);
  // The answer is a mask over what is asked for: 7 asked with 0 granted gives 0, and 7 with 1
  // gives 1. Without an answer set, the whole request is granted, which is how 7 and, after
  // reset(), 6 come back unchanged.
  app.setNotificationPermissionAnswer(0);
  app.registerUserNotificationSettings(7);
  app.registerForRemoteNotificationTypes(7);
  EXPECT_EQ(app.currentUserNotificationTypes(), 0);
  EXPECT_EQ(app.enabledRemoteNotificationTypes(), 0);
  app.setNotificationPermissionAnswer(1);  // badges only
  app.registerForRemoteNotificationTypes(7);
  EXPECT_EQ(app.enabledRemoteNotificationTypes(), 1);
  app.reset();
  app.registerUserNotificationSettings(6);
  EXPECT_EQ(app.currentUserNotificationTypes(), 6);
}

// The application frame leaves out the status bar while it shows, on any screen size.
TEST_F(ApplicationTest, TheApplicationFrameIsTheScreenBelowAShownStatusBar) {
  auto& screen = ui::Screen::main();
  screen.setSize({375, 667});
  // The bar takes 20 from the top: the frame starts at y 20 and its height is 667 - 20 = 647.
  EXPECT_EQ(screen.applicationFrame(), (ui::Rect{0, 20, 375, 647}));
  screen.setSize({320, 480});
  EXPECT_EQ(screen.applicationFrame(), (ui::Rect{0, 20, 320, 460}));
  app.setStatusBarHidden(true);
  EXPECT_EQ(screen.applicationFrame(), (ui::Rect{0, 0, 320, 480}));
  app.setStatusBarHidden(false);
  // The screen is shared, so the size set here would otherwise carry over into later tests.
  screen.reset();
}

}  // namespace
