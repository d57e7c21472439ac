#include "support/ThrownTasks.h"

#include <cstdint>

namespace testing_support {

namespace {

// The count at the start of the running test, or at its last take. The listener and the
// takes run on the test's own thread.
std::uint64_t counted = 0;

class ThrownTasksListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { counted = base::RunLoop::thrownTasks().count; }
  // Called before the printer's own end of the test, so the failure counts against it.
  void OnTestEnd(const testing::TestInfo&) override {
    const auto thrown = takeThrownTasks();
    if (thrown.count > 0)
      ADD_FAILURE() << thrown.count << " task(s) threw out to the run loop during the test; the last: "
                    << thrown.lastWhat;
  }
};

}  // namespace

base::RunLoop::ThrownTask takeThrownTasks() {
  auto now = base::RunLoop::thrownTasks();
  const std::uint64_t since = counted;
  counted = now.count;
  now.count -= since;
  if (now.count == 0) now.lastWhat.clear();
  return now;
}

std::unique_ptr<testing::TestEventListener> thrownTasksListener() { return std::make_unique<ThrownTasksListener>(); }

}  // namespace testing_support
