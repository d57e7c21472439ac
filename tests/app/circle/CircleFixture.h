#pragma once
// The circle over a fake API server: a sandbox whose circle flags start as a new launch has
// them, the signed-in doctor, student or visitor, the counter route and the screen in a
// navigation stack of a key window, with a manual clock.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "Circle/BoolEstance.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "Tool/ZVNavigationController.h"
#include "base/Reachability.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "services/Analytics.h"
#include "services/im/Client.h"
#include "services/im/LoopbackHub.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"

namespace circle_test {

// The circle commands' routes on the fake server.
inline constexpr const char* kDetailRoute = "index.interface.php?a=dynamic&m=dynamic_row";
inline constexpr const char* kPageRoute = "index.interface.php?a=comment&m=comment_page";
inline constexpr const char* kPraiseRoute = "index.interface.php?a=praise&m=praise";
inline constexpr const char* kCommentRoute = "index.interface.php?a=comment&m=comment";
inline constexpr const char* kCommentDelRoute = "index.interface.php?a=comment&m=comment_del";
inline constexpr const char* kOwnRoute = "index.interface.php?a=dynamic&m=my_dynamic";

inline constexpr const char* kUnreadRoute = "index.interface.php?a=dynamic&m=dynamic_new";
inline constexpr const char* kPid = "10086";
inline constexpr double kNow = 1741915800.0;

inline std::string sign(const std::string& text) { return Md5::getMd5_32Bit_String(text + ApiSign::apiKey()); }

// Every flag as a new launch has it.
inline void resetCircleFlags() {
  auto flags = BoolEstance::sharedInstance();
  for (auto setter : {&BoolEstance::setIsRefsh, &BoolEstance::setIsNiRefsh, &BoolEstance::setIsRelaNamePublic,
                      &BoolEstance::setIsSend, &BoolEstance::setIsNISend, &BoolEstance::setIsDelete,
                      &BoolEstance::setIsNiDelete, &BoolEstance::setEidetUser_information, &BoolEstance::setIsPUb,
                      &BoolEstance::setIsNotDideSelect, &BoolEstance::setIsSNot, &BoolEstance::setIsNNot,
                      &BoolEstance::setIsCommit, &BoolEstance::setIsScanAll, &BoolEstance::setIsSelect,
                      &BoolEstance::setIsAddFriend, &BoolEstance::setIsScroll, &BoolEstance::setIsNO,
                      &BoolEstance::setIsNi, &BoolEstance::setIsCash, &BoolEstance::setIsOnlyOne,
                      &BoolEstance::setIsDetailScanAll, &BoolEstance::setIsDetailSelect,
                      &BoolEstance::setIsNoRelaname, &BoolEstance::setIsPublish})
    ((*flags).*setter)(false);
  flags->setIndex(0);
}

// The sandbox of a circle test: a fresh home and fresh flags.
struct CircleSandbox : testing_support::Sandbox {
  CircleSandbox() { resetCircleFlags(); }
  ~CircleSandbox() { resetCircleFlags(); }
};

// The records of a doctor (identity kind 1), a student (2), a certified expert (3), an expert
// not yet verified (4) and a visitor (0).
inline base::Value doctor() { return {{"pid", kPid}, {"isdoctor", 1}, {"isjob", "1"}}; }
inline base::Value student() { return {{"pid", "20001"}, {"isdoctor", 12}}; }
inline base::Value expert() { return {{"pid", kPid}, {"isdoctor", 1}, {"isjob", "2"}}; }
inline base::Value unverifiedExpert() {
  return {{"pid", kPid}, {"isdoctor", 1}, {"isjob", "2"}, {"xiaozhan", {{"dati", -1}}}};
}
inline base::Value visitor() { return {{"pid", ""}}; }

inline base::Value unread(const base::Value& message) {
  return {{"code", 0}, {"msg", ""}, {"message", message}, {"user", {{"userid", "10004"}, {"realname", "刘洋"}}}};
}

class CircleTest : public ::testing::Test {
 protected:
  CircleSandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::ManualClockScope clock{kNow};
  testing_support::AppHarness harness;
  std::shared_ptr<ui::NavigationController> navigation;

  CircleTest() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}});
    // The feeds test the network when they are first shown.
    base::Reachability::shared().setOverride(base::Reachability::Status::reachableViaWiFi);
    server.on(kUnreadRoute, testing_support::FakeReply::json(unread({{"sunread", 0}, {"nunread", 0}})));
  }
  ~CircleTest() override {
    net::HttpClient::shared().cancelAll();
    base::Reachability::shared().setOverride(std::nullopt);
  }

  static void signIn(const base::Value& record) { ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(record)); }
  void replyUnread(const base::Value& reply) { server.on(kUnreadRoute, testing_support::FakeReply::json(reply)); }
  std::vector<testing_support::RecordedRequest> unreadRequests() { return server.requestsTo(kUnreadRoute); }

  // Hosts `screen` pushed over a root, as the services tab pushes it.
  void host(const std::shared_ptr<ui::ViewController>& screen) {
    navigation = ZVNavigationController::create(ui::ViewController::create());
    harness.host(navigation);
    navigation->pushViewController(screen, false);
    base::RunLoop::main().runPending();
  }
  // Until every request has its answer and the animations ran.
  void land() {
    EXPECT_TRUE(harness.runUntil([] { return net::HttpClient::shared().runningCount() == 0; }));
    harness.advance(1);
    base::RunLoop::main().runPending();
  }
  // A post's comments as the service pages them: `comments` on page 1, none after it; none at
  // all, a server error.
  void serveComments(const std::optional<base::Value>& comments) {
    server.answer(kPageRoute, [comments](const testing_support::RecordedRequest& request) {
      if (!comments) return testing_support::FakeReply::text("", "text/html", 500);
      return testing_support::FakeReply::json(
          {{"code", 0}, {"list", request.param("page") == "1" ? *comments : base::Value::array()}});
    });
  }
  // The message of the one alert standing, which goes; "" when none or more stand.
  std::string takeAlert() {
    const auto alerts = harness.alerts();
    if (alerts.size() != 1) return "";
    const std::string message = alerts.back()->message();
    alerts.back()->dismissWithClickedButtonIndex(0, false);
    harness.advance(1);
    return message;
  }
  static std::size_t eventCount() { return services::Analytics::shared()->events().size(); }
  static std::vector<std::string> eventsSince(std::size_t before) {
    const auto all = services::Analytics::shared()->events();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
  }
};

// The application's IM client on an in-process hub, signed in (after signIn) as the demo
// doctor, whose buddy is 李明 (10001).
struct ImClientScope {
  std::shared_ptr<services::im::LoopbackHub> hub = services::im::LoopbackHub::create();
  std::shared_ptr<services::im::Client> client = services::im::Client::create(hub->connect());
  ImClientScope() {
    EXPECT_FALSE(client->registerSDK("clinic#doctors", "apns_doctors").has_value());
    services::im::Client::setShared(client);
    for (const char* name : {"did_10086", "did_10001"}) EXPECT_FALSE(hub->createAccount(name, "pw").has_value());
    EXPECT_FALSE(hub->makeBuddies("did_10086", "did_10001").has_value());
  }
  void signIn() {
    client->asyncLogin("did_10086", "pw", [](base::Value, std::optional<services::im::Error>) {});
    base::RunLoop::main().runPending();
  }
  ~ImClientScope() { services::im::Client::setShared(nullptr); }
};

// `piece` written `times` times over.
inline std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}
inline constexpr const char* kListRoute = "index.interface.php?a=dynamic&m=dynamic_list";
inline constexpr const char* kOlderRoute = "index.interface.php?a=dcMsg&m=my_message";
}  // namespace circle_test
