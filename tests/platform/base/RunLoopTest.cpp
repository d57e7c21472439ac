/*
 * Checks the main run loop: when timers fire, how posted tasks fall between them, what happens
 * when a task throws, and how work from other threads gets back to the main one. Under the manual
 * clock, time moves only when a test advances it, and timers that come due run inside that call.
 * Tests that wait for another thread or for real time use runUntil instead, which turns the loop
 * until a condition holds or a timeout passes.
 */
#include "base/Dispatch.h"
#include "base/RunLoop.h"
#include "support/HangGuard.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "support/ThrownTasks.h"

using base::RunLoop;
using base::seconds;

namespace {

// clock.advance takes plain seconds, while clock.clock() gives the clock itself, which is moved by
// a duration and so allows steps of a microsecond.
struct RunLoopTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  RunLoop& loop = RunLoop::main();
};

TEST_F(RunLoopTest, TimerFiresAtItsTimeAndNotAMicrosecondBefore) {
  int fired = 0;
  loop.scheduleTimer(seconds(2), false, [&] { ++fired; });
  clock.clock().advance(seconds(2) - std::chrono::microseconds(1));
  EXPECT_EQ(fired, 0);
  // Together the two steps make exactly two seconds, so a timer is due at its deadline, not just
  // after it.
  clock.clock().advance(std::chrono::microseconds(1));
  EXPECT_EQ(fired, 1);
  clock.advance(10);
  EXPECT_EQ(fired, 1) << "a one-shot timer fires once";
  EXPECT_EQ(loop.timerCount(), 0u);
}

TEST_F(RunLoopTest, RepeatingTimerFiresEverySecondAndNeverAfterCancel) {
  int fired = 0;
  auto start = clock.clock().now();
  std::vector<double> at;
  auto timer = loop.scheduleTimer(seconds(1), true, [&] {
    ++fired;
    at.push_back(base::toSeconds(clock.clock().now() - start));
  });
  // One advance has to stop at each of the sixty deadlines. If the clock jumped straight to the
  // end, every entry in at would read 60.0.
  clock.advance(60);
  EXPECT_EQ(fired, 60);
  ASSERT_EQ(at.size(), 60u);
  EXPECT_DOUBLE_EQ(at.front(), 1.0) << "each fire sees the clock at its own time";
  EXPECT_DOUBLE_EQ(at.back(), 60.0);
  timer->invalidate();
  clock.advance(60);
  EXPECT_EQ(fired, 60);
}

TEST_F(RunLoopTest, TimerCanCancelItselfFromItsCallback) {
  int fired = 0;
  // Declared first and captured by reference, because the callback needs the handle that
  // scheduleTimer returns only after taking the callback.
  std::shared_ptr<base::Timer> timer;
  timer = loop.scheduleTimer(seconds(1), true, [&] {
    if (++fired == 3) timer->invalidate();
  });
  clock.advance(10);
  EXPECT_EQ(fired, 3);
}

TEST_F(RunLoopTest, TimerWhoseOwnerDiedDoesNothing) {
  int fired = 0;
  auto owner = std::make_shared<int>(1);
  loop.scheduleTimer(owner, seconds(1), true, [&] { ++fired; });
  clock.advance(2);
  EXPECT_EQ(fired, 2);
  // This drops the last strong reference, so the loop may hold the owner only weakly. If it kept
  // the owner alive, the timer would go on firing.
  owner.reset();
  clock.advance(5);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(loop.timerCount(), 0u);
}

// A timer invalidated long before its time, or whose owner went, is let go with what it holds well
// before that time comes: thousands of deadlines met early leave no more timers than run.
TEST_F(RunLoopTest, TimersEndedLongBeforeTheirTimeAreLetGoWithWhatTheyHold) {
  // Weak pointers show whether a timer's callback still exists: once an iteration ends, the token
  // captured by the callback is the only strong reference left.
  std::vector<std::weak_ptr<int>> held;
  for (int i = 0; i < 10000; ++i) {
    auto token = std::make_shared<int>(i);
    held.push_back(token);
    if (i % 2 == 0) {
      // Even rounds cancel the timer outright. Odd rounds let its owner die at the end of the
      // block, so 5000 timers end each way without the clock moving.
      loop.scheduleTimer(seconds(3600), false, [token] {})->invalidate();
    } else {
      auto owner = std::make_shared<int>(i);
      loop.scheduleTimer(owner, seconds(3600), false, [token] {});
    }
  }
  const auto alive = std::count_if(held.begin(), held.end(), [](const auto& token) { return !token.expired(); });
  // Up to 200 leftovers are tolerated, so clearing may happen in batches. timerCount must be zero
  // even so, since it leaves out ended timers that are still held.
  EXPECT_LE(alive, 200) << "of 10000 timers ended an hour before their time";
  EXPECT_EQ(loop.timerCount(), 0u);
}

TEST_F(RunLoopTest, TimersFireInTimeOrderAndTasksTheyPostRunBeforeLaterTimers) {
  std::vector<std::string> order;
  loop.scheduleTimer(seconds(3), false, [&] { order.push_back("c"); });
  loop.scheduleTimer(seconds(1), false, [&] {
    order.push_back("a");
    loop.post([&] { order.push_back("a-task"); });
  });
  loop.scheduleTimer(seconds(2), false, [&] { order.push_back("b"); });
  // All three deadlines fall within this one advance, yet the task posted at second 1 runs before
  // the timer of second 2. The order of scheduling, c first, has no effect.
  clock.advance(3);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "a-task", "b", "c"}));
}

TEST_F(RunLoopTest, ExceptionEscapingATaskIsCaughtAndTheLoopGoesOn) {
  bool after = false;
  loop.post([] { throw std::runtime_error("boom"); });
  loop.post([&] { after = true; });
  loop.runPending();
  EXPECT_TRUE(after);
  // Counted with its words: thrown on purpose here, so taken from the test's listener.
  const auto thrown = testing_support::takeThrownTasks();
  EXPECT_EQ(thrown.count, 1u);
  EXPECT_EQ(thrown.lastWhat, "boom");
}

// The listener every test binary runs fails the test during which a task threw, unless the
// test took the throw; a test in which nothing threw passes.
TEST_F(RunLoopTest, ATaskThatThrowsFailsTheTestDuringWhichItRan) {
  // throws is how many tasks throw, taken whether the test claims them before its end, and
  // failures the text expected in each reported failure.
  struct Case {
    const char* name;
    int throws;
    bool taken;
    std::vector<std::string> failures;
  };
  // Two throws give a single failure that carries the count and only the last message.
  const std::vector<Case> cases = {
      {"nothing thrown", 0, false, {}},
      {"two thrown", 2, false, {"2 task(s) threw out to the run loop during the test; the last: boom 2"}},
      {"thrown and taken", 1, true, {}},
  };
  const auto listener = testing_support::thrownTasksListener();
  const auto& test = *testing::UnitTest::GetInstance()->current_test_info();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestPartResultArray failures;
    {
      // While this reporter lives, failures go into the array instead of failing this test. Its
      // block must close before the checks below, or their own failures would be swallowed too.
      testing::ScopedFakeTestPartResultReporter reporter(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      // The listener is called by hand with the running test's info, to play a whole test inside
      // this one.
      listener->OnTestStart(test);
      for (int i = 1; i <= c.throws; ++i)
        loop.post([i] { throw std::runtime_error("boom " + std::to_string(i)); });
      loop.runPending();
      // Has to come before OnTestEnd, which reports whatever is still unclaimed.
      if (c.taken) testing_support::takeThrownTasks();
      listener->OnTestEnd(test);
    }
    // Must stop on a mismatch, because the loop below uses the same index for both lists.
    ASSERT_EQ(static_cast<std::size_t>(failures.size()), c.failures.size());
    for (int i = 0; i < failures.size(); ++i)
      EXPECT_NE(std::string(failures.GetTestPartResult(i).message()).find(c.failures[static_cast<std::size_t>(i)]),
                std::string::npos)
          << failures.GetTestPartResult(i).message();
  }
}

TEST_F(RunLoopTest, DispatchAfterUsesTheInstalledClock) {
  bool ran = false;
  base::dispatch::after(0.7, [&] { ran = true; });
  clock.advance(0.69);
  EXPECT_FALSE(ran);
  clock.advance(0.01);
  EXPECT_TRUE(ran);
}

TEST_F(RunLoopTest, SerialQueueResultsReturnToMainInOrder) {
  base::SerialQueue queue("test.serial");
  std::vector<int> results;
  const int jobs = 200;
  for (int i = 0; i < jobs; ++i) {
    // Each round queues two jobs: this one checks which thread runs what, the next carries the
    // result.
    queue.async([i] {
      EXPECT_FALSE(RunLoop::isMainThread());
      base::dispatch::async(base::dispatch::mainQueue(), [i] {
        EXPECT_TRUE(RunLoop::isMainThread());
      });
    });
    queue.async([&results, i] {
      // results is touched only on the main thread, so it needs no lock. The order holds because
      // the serial queue runs its jobs one by one and the main queue keeps the order of posting.
      base::dispatch::async(base::dispatch::mainQueue(), [&results, i] { results.push_back(i); });
    });
  }
  ASSERT_TRUE(loop.runUntil([&] { return results.size() == jobs; }, testing_support::hangGuard()));
  for (int i = 0; i < jobs; ++i) EXPECT_EQ(results[i], i);
}

TEST_F(RunLoopTest, RunUntilWakesForWorkPostedFromAnotherThread) {
  bool done = false;
  // done is set by the posted task on the main thread, not by the worker, so a plain bool is
  // enough.
  std::thread worker([&] { loop.post([&] { done = true; }); });
  // A check that doesn't return on failure, so join is still reached; destroying a joinable thread
  // would end the process.
  EXPECT_TRUE(loop.runUntil([&] { return done; }, testing_support::hangGuard()));
  worker.join();
}

TEST_F(RunLoopTest, RunUntilGivesUpAfterItsTimeout) {
  auto start = base::SteadyClock::now();
  // Nobody advances the manual clock here, so the timeout has to run on real time.
  EXPECT_FALSE(loop.runUntil([] { return false; }, seconds(0.05)));
  EXPECT_GE(base::SteadyClock::now() - start, seconds(0.05));
}

// Stands outside the fixture so that no manual clock is installed.
TEST(RunLoopRealClock, RealTimersFireWhileRunning) {
  testing_support::Sandbox sandbox;
  int fired = 0;
  RunLoop::main().scheduleTimer(seconds(0.01), true, [&] { ++fired; });
  // At least three, not exactly three, as more than one fire may pass between two looks at the
  // condition.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return fired >= 3; }, testing_support::hangGuard()));
}

}  // namespace
