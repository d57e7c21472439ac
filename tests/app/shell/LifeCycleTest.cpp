/*
 * Drives the shared application object through life-cycle events and checks the effects on the
 * icon badge, the background task, the IM session, the image cache and the push and share
 * services. Each test calls launch() first, since the events need a running delegate, then sends
 * events through app and reads the resulting state back from the services. The fixture collects
 * the user info of posted goto notifications in gotoPosts, which the notice tests compare with
 * what they expect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "net/ImageLoader.h"
#include "services/Push.h"
#include "services/Share.h"
#include "support/ManualClockScope.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
using base::Value;
using ui::Application;
using ui::ApplicationState;

struct LifeCycleTest : ShellTest {
  testing_support::ManualClockScope clock;
  Application& app = Application::shared();
  std::vector<Value> gotoPosts;

  LifeCycleTest() {
    // Observing starts in the constructor, before any test calls launch(), so a post made during
    // launch would be collected too.
    base::NotificationCenter::defaultCenter().addObserver(
        AppDelegate::kNotificationGotoVc, [this](const base::Notification& note) { gotoPosts.push_back(note.userInfo); });
  }
};

TEST_F(LifeCycleTest, BecomingActiveAlwaysClearsTheIconBadge) {
  ASSERT_TRUE(launch());
  app.setApplicationIconBadgeNumber(5);
  app.resignActive();
  EXPECT_EQ(app.applicationIconBadgeNumber(), 5);
  app.becomeActive();
  EXPECT_EQ(app.applicationIconBadgeNumber(), 0);

  // The second round takes the longer way through the background: the badge of 3 must be gone
  // after enterForeground() without a direct call to becomeActive().
  app.setApplicationIconBadgeNumber(3);
  app.enterBackground();
  app.enterForeground();
  EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
}

TEST_F(LifeCycleTest, TheBackgroundTaskIsEndedOnlyWhenTimeRunsOut) {
  ASSERT_TRUE(launch());
  app.enterBackground();
  EXPECT_EQ(app.backgroundTaskCount(), 1u);
  EXPECT_NE(delegate->identifier(), Application::kInvalidBackgroundTask);

  // The two steps straddle the limit: the first stops 1 short of it with the task still counted,
  // the second ends 1 past it.
  harness->advance(Application::kBackgroundTimeLimit - 1);
  EXPECT_EQ(app.backgroundTaskCount(), 1u) << "nothing else ends the task";
  harness->advance(2);
  EXPECT_EQ(app.backgroundTaskCount(), 0u);
}

TEST_F(LifeCycleTest, LeavingAndTerminatingReachTheImService) {
  ASSERT_TRUE(launch());
  signInIm("did_10086");
  // Without a session open at this point, the check after terminate() would pass for nothing.
  ASSERT_TRUE(client->isLoggedIn());
  app.terminate();
  EXPECT_FALSE(client->isLoggedIn()) << "terminating closes the IM session";
}

TEST_F(LifeCycleTest, AMemoryWarningEmptiesTheImageCaches) {
  ASSERT_TRUE(launch());
  auto images = net::ImageLoader::shared();
  // The file makes sure the folder exists beforehand, so its absence later shows that the warning
  // removed it.
  fs::path cached = images->diskFolder() / "cached-picture";
  ASSERT_TRUE(base::files::writeAtomically(cached, "bytes"));

  app.receiveMemoryWarning();
  EXPECT_FALSE(fs::exists(images->diskFolder()));

  // Without the folder there is nothing to remove, and nothing is reported.
  app.receiveMemoryWarning();
  EXPECT_FALSE(fs::exists(images->diskFolder()));
}

TEST_F(LifeCycleTest, TheDeviceTokenGoesToPushAndImAndTheRegistrationIdIsStored) {
  ASSERT_TRUE(launch());
  signInIm("did_10086");
  app.deliverDeviceToken("c0ffee");

  auto push = services::Push::shared();
  EXPECT_EQ(push->deviceToken(), "c0ffee");
  ASSERT_FALSE(push->registrationID().empty());
  EXPECT_EQ(base::UserDefaults::standard().stringForKey("PushRegistrationID"), push->registrationID());
  // The push service and the stored id are checked at once, but the hub's copy of the token is
  // waited for while the run loop turns.
  ASSERT_TRUE(harness->runUntil([&] { return hub->deviceToken("did_10086") == "c0ffee"; }));
}

TEST_F(LifeCycleTest, AFailedPushRegistrationLeavesTheStoredIdAlone) {
  // Stored before launch, so neither the launch nor the failure may overwrite or clear it.
  base::UserDefaults::standard().setObject(Value("earlier-id"), "PushRegistrationID");
  ASSERT_TRUE(launch());
  app.failRemoteRegistration("no network");
  EXPECT_EQ(base::UserDefaults::standard().stringForKey("PushRegistrationID"), "earlier-id");
}

TEST_F(LifeCycleTest, UrlsFromOtherApplicationsAreTheShareServicesToAnswer) {
  ASSERT_TRUE(launch());
  EXPECT_TRUE(app.receiveURL("wx3e9b0c7f12d45a68://oauth?code=1", "com.tencent.xin"));
  EXPECT_FALSE(app.receiveURL("someapp://open"));
  EXPECT_EQ(services::Share::shared()->handledURLs(),
            (std::vector<std::string>{"wx3e9b0c7f12d45a68://oauth?code=1"}));
}

TEST_F(LifeCycleTest, ThePlainNoticeFormOnlyReachesThePushService) {
  ASSERT_TRUE(launch());
  // The application is made inactive, the state in which a touched notice with t 1 does open a
  // screen, so the empty gotoPosts comes from the form of the call and not from the state.
  app.resignActive();
  delegate->didReceiveRemoteNotification(app, {{"t", 1}});
  EXPECT_TRUE(gotoPosts.empty());
  EXPECT_EQ(services::Push::shared()->receivedNotifications(), (std::vector<Value>{{{"t", 1}}}));
}

// How a notice arrives in each state of the application.
enum class Arrival { Tapped, WhileActive, InBackground };

// A t from 1 to 4 is posted as text, whether it came as a number or as text. Leading digits are
// enough: "3abc" with an id of "9" posts just {"t": "3"}, the id dropped. Other values post
// nothing, and neither does a valid t of 2 that arrives while active or in the background.
TEST_F(LifeCycleTest, ATouchedNoticeOpensAScreenByItsTOnlyWhileInactive) {
  ASSERT_TRUE(launch());
  struct Case {
    const char* what;
    Arrival arrival;
    Value payload;
    Value posted;  // the user info posted, or null
  } cases[] = {
      {"t 1", Arrival::Tapped, {{"t", 1}}, {{"t", "1"}}},
      {"t 2", Arrival::Tapped, {{"t", 2}}, {{"t", "2"}}},
      {"t 3", Arrival::Tapped, {{"t", 3}}, {{"t", "3"}}},
      {"t 4", Arrival::Tapped, {{"t", 4}}, {{"t", "4"}}},
      {"t as text", Arrival::Tapped, {{"t", "2"}}, {{"t", "2"}}},
      {"leading digits", Arrival::Tapped, {{"t", "3abc"}, {"id", "9"}}, {{"t", "3"}}},
      {"t 5", Arrival::Tapped, {{"t", 5}}, nullptr},
      {"t 0", Arrival::Tapped, {{"t", 0}}, nullptr},
      {"no t", Arrival::Tapped, {{"aps", {{"alert", "新消息"}}}}, nullptr},
      {"no digits", Arrival::Tapped, {{"t", "abc"}}, nullptr},
      {"negative", Arrival::Tapped, {{"t", -2}}, nullptr},
      {"active", Arrival::WhileActive, {{"t", 2}}, nullptr},
      {"background", Arrival::InBackground, {{"t", 2}}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gotoPosts.clear();
    // The push service keeps its notices across the cases, so each case counts from the size it
    // found.
    std::size_t received = services::Push::shared()->receivedNotifications().size();
    switch (c.arrival) {
      case Arrival::Tapped: app.openFromRemoteNotification(c.payload); break;
      case Arrival::WhileActive: app.receiveRemoteNotification(c.payload); break;
      case Arrival::InBackground:
        app.enterBackground();
        app.receiveRemoteNotification(c.payload);
        // Brings the application back to the front so that the next case does not start in the
        // background.
        app.enterForeground();
        break;
    }
    if (c.posted.is_null()) {
      EXPECT_TRUE(gotoPosts.empty());
    } else {
      // Comparing the whole list also catches a second post or extra keys in the user info.
      EXPECT_EQ(gotoPosts, (std::vector<Value>{c.posted}));
    }
    const auto& notices = services::Push::shared()->receivedNotifications();
    ASSERT_EQ(notices.size(), received + 1) << "every notice reaches the push service";
    EXPECT_EQ(notices.back(), c.payload);
    EXPECT_EQ(app.lastFetchResult(), ui::BackgroundFetchResult::NewData);
  }
}

}  // namespace
}  // namespace shell_test
