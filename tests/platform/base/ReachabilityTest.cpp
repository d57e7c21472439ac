/*
 * Checks how the network status is chosen and how changes to it reach listeners. An override comes
 * first, then a known word in an environment variable, then the machine's own interfaces. The
 * object under test is shared, so the fixture puts it back after each test. Once monitoring runs,
 * changes are delivered by the main run loop: a test alters the status, turns the loop or advances
 * the manual clock, and then reads what the fixture's listener recorded.
 */
#include "base/Reachability.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "base/RunLoop.h"
#include "support/HangGuard.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

using base::Reachability;
using Status = base::Reachability::Status;

namespace {

struct ReachabilityTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  Reachability& reachability = Reachability::shared();
  base::RunLoop& loop = base::RunLoop::main();
  std::vector<Reachability::Token> tokens;
  std::vector<Status> heard;
  std::vector<bool> heardOnMain;

  // A value inherited from the shell that runs the tests would otherwise force the status.
  ReachabilityTest() { ::unsetenv("DOCTOR_APP_NETWORK"); }
  ~ReachabilityTest() override {
    // The listeners hold pointers into the fixture and into test locals, so they have to go before
    // the members do. Some tests have already removed a token that is still in this list, so
    // removing one twice must be harmless.
    for (auto token : tokens) reachability.removeListener(token);
    reachability.stopMonitoring();
    reachability.setOverride(std::nullopt);
    ::unsetenv("DOCTOR_APP_NETWORK");
  }

  // Each report adds one entry to both vectors, so equal indexes describe the same delivery.
  Reachability::Token listen() {
    tokens.push_back(reachability.addListener([this](Status s) {
      heard.push_back(s);
      heardOnMain.push_back(base::RunLoop::isMainThread());
    }));
    return tokens.back();
  }
};

TEST_F(ReachabilityTest, InterfacesDecideWhenNothingIsForced) {
  using I = Reachability::Interface;
  // After the name the flags read up, carrier, loopback, address. This entry has all four set, so
  // only the loopback flag keeps it from counting as a connection.
  const I loopback{"lo", true, true, true, true};
  struct Case {
    const char* name;
    std::vector<I> interfaces;
    Status expected;
  };
  for (const Case& c : std::vector<Case>{
           {"none", {}, Status::notReachable},
           {"loopback only", {loopback}, Status::notReachable},
           {"ethernet up with an address", {loopback, I{"eth0", true, true, false, true}}, Status::reachableViaWiFi},
           {"wifi up with an address", {I{"wlan0", true, true, false, true}}, Status::reachableViaWiFi},
           {"down", {loopback, I{"eth0", false, false, false, true}}, Status::notReachable},
           {"up without a carrier", {loopback, I{"eth0", true, false, false, true}}, Status::notReachable},
           {"up without an address", {loopback, I{"eth0", true, true, false, false}}, Status::notReachable},
           {"one of two up", {I{"eth0", false, false, false, true}, I{"wlan0", true, true, false, true}},
            Status::reachableViaWiFi},
       }) {
    // statusOf judges only the list it is given, so the table doesn't depend on the machine. One
    // usable interface is enough: in the last case eth0 is down but wlan0 counts. A wired
    // interface also reports as WiFi.
    EXPECT_EQ(Reachability::statusOf(c.interfaces), c.expected) << c.name;
  }
  // The outcome depends on the machine running the test, but interfaces alone never yield WWAN or
  // unknown.
  Status real = reachability.currentStatus();
  EXPECT_TRUE(real == Status::notReachable || real == Status::reachableViaWiFi) << base::toString(real);
}

TEST_F(ReachabilityTest, EnvironmentAndOverrideForceTheStatus) {
  ::setenv("DOCTOR_APP_NETWORK", "offline", 1);
  // currentStatus reads the environment on every call, so no monitoring or loop turn is needed.
  EXPECT_EQ(reachability.currentStatus(), Status::notReachable);
  ::setenv("DOCTOR_APP_NETWORK", "wifi", 1);
  EXPECT_EQ(reachability.currentStatus(), Status::reachableViaWiFi);

  reachability.setOverride(Status::reachableViaWWAN);
  EXPECT_EQ(reachability.currentStatus(), Status::reachableViaWWAN) << "the override wins over the environment";
  reachability.setOverride(Status::notReachable);
  EXPECT_EQ(reachability.currentStatus(), Status::notReachable);
  // The variable still says wifi, so clearing the override uncovers that value again.
  reachability.setOverride(std::nullopt);
  EXPECT_EQ(reachability.currentStatus(), Status::reachableViaWiFi);

  ::setenv("DOCTOR_APP_NETWORK", "bogus", 1);
  Status real = reachability.currentStatus();
  EXPECT_TRUE(real == Status::notReachable || real == Status::reachableViaWiFi) << "an unknown word is ignored";
}

TEST_F(ReachabilityTest, FirstReportComesOnMainAtTheNextTurn) {
  reachability.setOverride(Status::reachableViaWiFi);
  listen();
  // status() holds the last reported value, unlike currentStatus(), which would already answer
  // WiFi here because of the override.
  EXPECT_EQ(reachability.status(), Status::unknown);
  EXPECT_FALSE(reachability.isReachable()) << "before its first report the network counts as not reachable";

  reachability.startMonitoring();
  EXPECT_TRUE(reachability.isMonitoring());
  // startMonitoring leaves its first check to the loop and never calls listeners from inside the
  // call.
  EXPECT_TRUE(heard.empty()) << "requests of a launch may run before the first report";
  EXPECT_FALSE(reachability.isReachable());

  loop.runPending();
  EXPECT_EQ(heard, std::vector<Status>{Status::reachableViaWiFi});
  EXPECT_EQ(heardOnMain, std::vector<bool>{true});
  EXPECT_TRUE(reachability.isReachable());
  EXPECT_TRUE(reachability.isReachableViaWiFi());
  EXPECT_FALSE(reachability.isReachableViaWWAN());
}

TEST_F(ReachabilityTest, OverrideChangesReachListenersOnlyWhileMonitoring) {
  listen();
  reachability.setOverride(Status::notReachable);
  loop.runPending();
  EXPECT_TRUE(heard.empty()) << "nobody reports before monitoring starts";

  reachability.startMonitoring();
  loop.runPending();
  // Two reports are expected in all: notReachable from the first check, then this change. Setting
  // the same value again below adds none.
  reachability.setOverride(Status::reachableViaWWAN);
  EXPECT_EQ(heard, std::vector<Status>{Status::notReachable}) << "delivery waits for the main loop";
  loop.runPending();
  reachability.setOverride(Status::reachableViaWWAN);
  loop.runPending();
  EXPECT_EQ(heard, (std::vector<Status>{Status::notReachable, Status::reachableViaWWAN}))
      << "an unchanged status is not reported";
  EXPECT_TRUE(reachability.isReachableViaWWAN());
  EXPECT_TRUE(reachability.isReachable());
}

TEST_F(ReachabilityTest, PollingPicksUpTheEnvironmentEveryTwoSeconds) {
  ::setenv("DOCTOR_APP_NETWORK", "wifi", 1);
  listen();
  reachability.startMonitoring();
  loop.runPending();
  // Stops here on an empty list, since back() below needs at least one entry.
  ASSERT_EQ(heard, std::vector<Status>{Status::reachableViaWiFi});

  ::setenv("DOCTOR_APP_NETWORK", "offline", 1);
  // 1.9 seconds falls short of the two-second poll and the next 0.1 completes it. Changing the
  // variable notifies nobody, so only a poll can notice it.
  loop.advance(base::seconds(1.9));
  EXPECT_EQ(heard.size(), 1u);
  loop.advance(base::seconds(0.1));
  EXPECT_EQ(heard.back(), Status::notReachable);
  EXPECT_FALSE(reachability.isReachable());

  // Twenty seconds cover ten more polls, each finding the same status.
  loop.advance(base::seconds(20));
  EXPECT_EQ(heard.size(), 2u) << "no report while nothing changes";
}

TEST_F(ReachabilityTest, RemovedListenerHearsNothing) {
  auto first = listen();
  int other = 0;
  tokens.push_back(reachability.addListener([&](Status) { ++other; }));
  reachability.setOverride(Status::reachableViaWiFi);
  reachability.startMonitoring();
  loop.runPending();
  ASSERT_EQ(heard.size(), 1u);
  ASSERT_EQ(other, 1);

  reachability.setOverride(Status::notReachable);
  reachability.removeListener(first);  // after the change, before its delivery
  // Who gets a report is settled at delivery, not when the change is made: the pending one still
  // takes other from 1 to 2 but skips the removed listener.
  loop.runPending();
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(other, 2);
}

TEST_F(ReachabilityTest, AListenerMayRemoveAnotherDuringDelivery) {
  int second = 0;
  Reachability::Token secondToken = 0;
  // secondToken is captured by reference because it gets its value only on the next line, before
  // any delivery. For second to stay 0, listeners must be called in the order they were added, and
  // each must be checked for removal just before its call.
  tokens.push_back(reachability.addListener([&](Status) { reachability.removeListener(secondToken); }));
  secondToken = reachability.addListener([&](Status) { ++second; });
  tokens.push_back(secondToken);
  reachability.setOverride(Status::reachableViaWiFi);
  reachability.startMonitoring();
  loop.runPending();
  EXPECT_EQ(second, 0);
}

TEST_F(ReachabilityTest, StoppingEndsReportsAndForgetsTheStatus) {
  reachability.setOverride(Status::reachableViaWiFi);
  listen();
  reachability.startMonitoring();
  loop.runPending();
  reachability.stopMonitoring();
  EXPECT_FALSE(reachability.isMonitoring());
  EXPECT_EQ(reachability.status(), Status::unknown);
  // The polling timer must go as well, or it would keep checking after the stop.
  EXPECT_EQ(loop.timerCount(), 0u);

  reachability.setOverride(Status::notReachable);
  loop.advance(base::seconds(10));
  EXPECT_EQ(heard.size(), 1u);

  // No loop turn lies between these calls, so the check is still queued when monitoring ends and
  // has to notice that when it runs.
  reachability.startMonitoring();
  reachability.stopMonitoring();
  loop.runPending();
  EXPECT_EQ(heard.size(), 1u) << "a check posted before the stop reports nothing";
}

TEST_F(ReachabilityTest, OverrideFromAnotherThreadIsDeliveredOnMain) {
  listen();
  reachability.startMonitoring();
  loop.runPending();
  // The first report reflects the real interfaces and varies by machine, so it is dropped. It
  // can't be WWAN, which makes the override below a change in every case.
  heard.clear();
  heardOnMain.clear();
  std::thread worker([this] { reachability.setOverride(Status::reachableViaWWAN); });
  worker.join();
  // The condition is checked while the loop turns on this thread, and the guard bounds the wait if
  // the report never comes.
  ASSERT_TRUE(loop.runUntil([&] { return !heard.empty(); }, testing_support::hangGuard()));
  EXPECT_EQ(heard.back(), Status::reachableViaWWAN);
  EXPECT_EQ(heardOnMain.back(), true);
}

}  // namespace
