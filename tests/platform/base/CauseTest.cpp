#include "base/Cause.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/Dispatch.h"
#include "base/RunLoop.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

namespace {

using base::RunLoop;
namespace cause = base::cause;

struct CauseTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
};

// What code does under a cause is done for it however many turns later: the tasks and timers
// it queues, and what those queue in turn, run under it; the loop runs everything else under
// none, even while the code that runs the loop is under one.
TEST_F(CauseTest, ACauseGoesWithWhatItsCodeQueuesAndWithNothingElse) {
  const cause::Id sending = cause::make();
  const cause::Id other = cause::make();
  EXPECT_NE(sending, other);
  EXPECT_NE(sending, cause::kNone);
  std::map<std::string, std::vector<cause::Id>> ran;
  auto note = [&](const char* what) { ran[what].push_back(cause::current()); };
  RunLoop::main().post([&] { note("queued before"); });
  {
    cause::Scope scope(sending);
    EXPECT_EQ(cause::current(), sending);
    RunLoop::main().post([&] {
      note("task");
      RunLoop::main().post([&] { note("its task"); });
    });
    base::dispatch::after(0.5, [&] { note("timer"); });
    auto repeating = RunLoop::main().scheduleTimer(base::seconds(1), true, [&] { note("repeating"); });
    {
      cause::Scope nested(cause::kNone);
      RunLoop::main().post([&] { note("queued under none"); });
    }
    EXPECT_EQ(cause::current(), sending) << "back to the one before";
    {
      // The loop run from code under another cause.
      cause::Scope running(other);
      clock.advance(1.2);
    }
    repeating->invalidate();
  }
  EXPECT_EQ(cause::current(), cause::kNone);
  RunLoop::main().post([&] { note("queued after"); });
  RunLoop::main().runPending();
  const std::map<std::string, std::vector<cause::Id>> expected = {
      {"queued before", {cause::kNone}}, {"task", {sending}},   {"queued under none", {cause::kNone}},
      {"its task", {sending}},           {"timer", {sending}},  {"repeating", {sending}},
      {"queued after", {cause::kNone}}};
  EXPECT_EQ(ran, expected);
}

}  // namespace
