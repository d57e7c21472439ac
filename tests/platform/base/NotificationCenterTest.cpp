/*
 * Pins down how the notification centre delivers posts: which observers a post reaches, in what
 * order, on which thread, and when an observer is let go. The usual path is that blocks are
 * registered, a post runs them, and they append labels to the fixture's list, which is compared
 * whole so that order and absence count as much as presence. A post made on the main thread is
 * expected to have run its blocks when it returns; one from another thread needs the main loop to
 * run first. Other tests measure cost and leftovers, and the last ends a child process to exercise
 * destruction at exit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/NotificationCenter.h"
#include "support/CpuTime.h"
#include "support/HangGuard.h"
#include "base/RunLoop.h"
#include "support/Sandbox.h"

using base::Notification;
using base::NotificationCenter;
using base::Value;

namespace {

// The centre is referred to, not owned, while the blocks registered with it point into the fixture
// and into test locals. Names such as "Refresh" recur between tests, so the counts and lists below
// hold only if no observer is left over from an earlier one.
struct NotificationCenterTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  NotificationCenter& center = NotificationCenter::defaultCenter();
  std::vector<std::string> calls;

  // A block that records `label` each time it is called.
  NotificationCenter::Block record(const std::string& label) {
    // `label` is copied because the reference may be bound to a temporary made from a literal,
    // gone before the first post. `calls` is reached through `this`, so the block may not run once
    // the fixture is destroyed.
    return [this, label](const Notification&) { calls.push_back(label); };
  }
};

TEST_F(NotificationCenterTest, ObserversOfTheNameReceiveThePostWithItsUserInfo) {
  int sender = 0;
  std::vector<Notification> received;
  center.addObserver("LoginSucceeded", [&](const Notification& n) { received.push_back(n); });
  center.addObserver("LoginSucceeded", record("second"));
  center.addObserver("LogoutSucceeded", record("other name"));

  center.post("LoginSucceeded", &sender, Value{{"pid", "1001"}, {"count", 2}});

  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].name, "LoginSucceeded");
  EXPECT_EQ(received[0].object, &sender);
  EXPECT_EQ(received[0].userInfo, (Value{{"pid", "1001"}, {"count", 2}}));
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
  EXPECT_EQ(center.observerCount("LoginSucceeded"), 2u);
}

TEST_F(NotificationCenterTest, ASenderFilterLetsOnlyThatSendersPostsThrough) {
  int a = 0;
  int b = 0;
  center.addObserver("Changed", record("from a"), &a);
  center.addObserver("Changed", record("any"));

  center.post("Changed", &a);
  center.post("Changed", &b);
  center.post("Changed");

  // The filtered observer answers the first post alone; the unfiltered one answers all three, the
  // last of which names no sender. That makes 2 + 1 + 1 labels, "from a" leading because it was
  // added first.
  EXPECT_EQ(calls, (std::vector<std::string>{"from a", "any", "any", "any"}));
}

TEST_F(NotificationCenterTest, RemovedObserversHearNothingMore) {
  auto owner = std::make_shared<int>(0);
  auto other = std::make_shared<int>(0);
  auto token = center.addObserver("Refresh", record("by token"));
  center.addObserver(owner, "Refresh", record("owner refresh"));
  center.addObserver(owner, "Reload", record("owner reload"));
  center.addObserver(other, "Refresh", record("other owner"));

  center.removeObserver(token);
  center.removeObserver(owner.get());
  // A null owner removes nothing: "other owner" still hears the post below. The cast picks the
  // overload that takes an owner's address, not a token.
  center.removeObserver(static_cast<const void*>(nullptr));
  center.post("Refresh");
  center.post("Reload");

  EXPECT_EQ(calls, std::vector<std::string>{"other owner"});
  EXPECT_EQ(center.observerCount("Reload"), 0u);
}

TEST_F(NotificationCenterTest, AnObserverWhoseOwnerIsGoneIsSkippedAndDropped) {
  auto owner = std::make_shared<int>(0);
  auto captured = std::make_shared<int>(0);  // shows whether the center still holds the block
  center.addObserver(owner, "Refresh",
                     [this, captured](const Notification&) { calls.push_back("dead " + std::to_string(*captured)); });
  center.addObserver("Refresh", record("alive"));
  // One share is the local here and one is in the stored block, so a fall to 1 later proves that
  // the block itself was destroyed.
  ASSERT_EQ(captured.use_count(), 2);

  owner.reset();
  // The dead owner's observer is left out of the count although no post has been made since the
  // owner went.
  EXPECT_EQ(center.observerCount("Refresh"), 1u);
  center.post("Refresh");

  EXPECT_EQ(calls, std::vector<std::string>{"alive"});
  EXPECT_EQ(captured.use_count(), 1) << "the dead owner's observer was dropped with its block";
}

TEST_F(NotificationCenterTest, AnOwnerStaysAliveWhileItsBlockRuns) {
  auto owner = std::make_shared<int>(7);
  std::weak_ptr<int> weak = owner;
  bool aliveInside = false;
  center.addObserver(owner, "Close", [&](const Notification&) {
    owner.reset();  // the last outside reference goes while the block runs
    aliveInside = !weak.expired();
  });
  center.post("Close");
  // Alive inside means the centre holds a share of its own for the length of the call; expired
  // afterwards means it gives that share up when the block is done.
  EXPECT_TRUE(aliveInside);
  EXPECT_TRUE(weak.expired());
}

TEST_F(NotificationCenterTest, ObserversMayChangeTheCenterWhileBeingTold) {
  // Both tokens are declared ahead of the blocks that use them: a block captures them by reference
  // and reads them when it runs, by which time `addObserver` has filled them in.
  NotificationCenter::Token self = 0;
  NotificationCenter::Token victim = 0;
  auto laterOwner = std::make_shared<int>(0);

  self = center.addObserver("Tick", [&](const Notification&) {
    calls.push_back("self");
    center.removeObserver(self);
  });
  center.addObserver("Tick", [&](const Notification&) {
    calls.push_back("remover");
    center.removeObserver(victim);
    laterOwner.reset();
    center.addObserver("Tick", record("added"));
  });
  // This one and the next are added after the remover, so they are still waiting when it runs:
  // they have to be skipped in a delivery already under way.
  victim = center.addObserver("Tick", record("victim"));
  center.addObserver(laterOwner, "Tick", record("owner died"));
  center.addObserver("Tick", record("last"));

  center.post("Tick");
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "remover", "last"}))
      << "removed and dead observers are skipped; one added during the post waits for the next";

  calls.clear();
  // The "added" of the first post runs now, and last. The remover adds another in this same post,
  // which is not heard yet, and removes `victim` a second time, which does no harm.
  center.post("Tick");
  EXPECT_EQ(calls, (std::vector<std::string>{"remover", "last", "added"}));
}

TEST_F(NotificationCenterTest, APostInsideABlockIsDeliveredAtOnce) {
  center.addObserver("Outer", [&](const Notification&) {
    calls.push_back("outer begins");
    center.post("Inner");
    calls.push_back("outer ends");
  });
  center.addObserver("Inner", record("inner"));
  center.post("Outer");
  // A centre that queued nested posts would give "outer ends" before "inner".
  EXPECT_EQ(calls, (std::vector<std::string>{"outer begins", "inner", "outer ends"}));
}

TEST_F(NotificationCenterTest, APostFromAnotherThreadArrivesOnTheMainThread) {
  std::vector<bool> onMain;
  Value info;
  center.addObserver("Downloaded", [&](const Notification& n) {
    onMain.push_back(base::RunLoop::isMainThread());
    info = n.userInfo;
  });

  std::thread worker([&] { center.post("Downloaded", nullptr, Value{{"progress", 1.0}}); });
  // Once the worker is joined its post has returned, so anything delivered on that thread would
  // already be in `onMain`.
  worker.join();
  EXPECT_TRUE(onMain.empty()) << "nothing is delivered on the posting thread";

  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return !onMain.empty(); }, testing_support::hangGuard()));
  EXPECT_EQ(onMain, std::vector<bool>{true});
  EXPECT_EQ(info, (Value{{"progress", 1.0}}));
}

TEST_F(NotificationCenterTest, APostCostsWhatTheObserversOfItsNameCost) {
  // Two centres over the same memory: one whose posts reach `kFewer` observers, one whose
  // posts reach eight times as many, each spread among observers of another name up to
  // `kAll`. Each post is timed alone, after a sweep through more memory than a processor
  // caches, so that neither list is found in the caches and other work on the machine takes
  // from both alike; their rounds take turns, and the least of each counts.
  constexpr int kFewer = 1500;
  // 8 * 1,500 * 11 = 132,000 observers in either centre. Both run sizes divide it, as 1,500 * 88
  // and 12,000 * 11, so the two centres differ in how many a post reaches and not in how many they
  // hold.
  constexpr int kAll = 8 * kFewer * 11;
  // The blocks keep a pointer to their `Run`, so it has to stay where it is once observers are
  // added.
  struct Run {
    NotificationCenter centre;
    int observers = 0;
    int told = 0;
    double least = 0;
  };
  Run small, large;
  small.observers = kFewer;
  large.observers = 8 * kFewer;
  for (Run* run : {&small, &large}) {
    // 87 others follow each observer in the small centre, 10 in the large one.
    const int othersEach = kAll / run->observers - 1;
    for (int i = 0; i < run->observers; ++i) {
      run->centre.addObserver("Scrolled", [run](const Notification&) { ++run->told; });
      for (int other = 0; other < othersEach; ++other) run->centre.addObserver("Elsewhere", [](const Notification&) {});
    }
  }
  std::vector<unsigned char> sweep(std::size_t{128} << 20);
  unsigned swept = 0;
  constexpr int kRounds = 9;
  for (int round = 0; round < kRounds; ++round) {
    for (Run* run : {&small, &large}) {
      for (std::size_t at = 0; at < sweep.size(); at += 64) swept += ++sweep[at];
      const double spent = testing_support::threadCpuSecondsOf([&] { run->centre.post("Scrolled"); });
      // The first round sets the figure; the initial 0 would otherwise win every comparison.
      run->least = round == 0 ? spent : std::min(run->least, spent);
    }
  }
  EXPECT_NE(swept, 1u);  // the sweep is read, so it is done
  EXPECT_EQ(small.told, kRounds * small.observers);
  EXPECT_EQ(large.told, kRounds * large.observers);
  EXPECT_LT(large.least, small.least * testing_support::kMostGrowthForEightTimesLinear)
      << "eight times the observers cost " << large.least / small.least << " times as much";
}

TEST_F(NotificationCenterTest, ObserversWhoseOwnersAreGoneAreLetGoThoughTheirNameIsNeverPosted) {
  // Each block holds a share of `held`; what the centre keeps of owners long gone shows in it.
  auto held = std::make_shared<int>(0);
  // Returns how many blocks outlive their owners: a stored block adds one to the use count, and
  // the 1 taken off is `held` itself. It starts from an emptied centre so that the second run does
  // not count what the first left.
  const auto keptAfter = [&](int owners) {
    center.removeAll();
    for (int i = 0; i < owners; ++i) {
      auto owner = std::make_shared<int>(i);
      center.addObserver(owner, "NeverPosted", [held](const Notification&) {});
    }
    return held.use_count() - 1;
  };
  const long fewer = keptAfter(1000);
  const long more = keptAfter(10000);
  // Some leftovers are allowed, but not growth with the number gone: 64 kept after 1,000 allows
  // 128 after 10,000. The floor of 64 stops a tiny first figure from making the bound too tight.
  EXPECT_LE(more, 2 * std::max(fewer, 64L)) << "kept after 1,000 gone: " << fewer << ", after 10,000: " << more;

  center.removeAll();
  auto alive = std::make_shared<int>(0);
  center.addObserver(alive, "Rare", record("alive"));
  for (int i = 0; i < 1000; ++i) center.addObserver(std::make_shared<int>(i), "Rare", [](const Notification&) {});
  center.post("Rare");
  EXPECT_EQ(calls, std::vector<std::string>{"alive"}) << "an owner that lives keeps its observer through the sweeps";
}

// A shared object made before anyone used the centre is destroyed after the centre would
// be, at exit; its destructor stops observing. The process must end cleanly. Run in a
// fresh process (no fixture), so the centre is first used after the object is made.
TEST(NotificationCenterAtExit, AnObjectMadeBeforeTheCentreStopsObservingAsTheProcessEnds) {
  // The "threadsafe" style runs the test binary anew for the child where plain forking would copy
  // this process, with any centre already in use.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        struct Watcher {
          std::shared_ptr<int> owner = std::make_shared<int>(0);
          ~Watcher() { NotificationCenter::defaultCenter().removeObserver(owner.get()); }
        };
        static Watcher watcher;
        NotificationCenter::defaultCenter().addObserver(std::weak_ptr<void>(watcher.owner), "Sensed",
                                                        [](const Notification&) {});
        NotificationCenter::defaultCenter().addObserver("Other", [](const Notification&) {});
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
