/*
 * Resets the main run loop before each change of clock, so nothing queued under one clock waits on
 * another.
 */
#include "support/ManualClockScope.h"

#include "base/RunLoop.h"

namespace testing_support {

ManualClockScope::ManualClockScope(double wallStart) : clock_(std::make_shared<base::ManualClock>(wallStart)) {
  base::RunLoop::main().reset();
  base::Clock::install(clock_);
}

ManualClockScope::~ManualClockScope() {
  base::RunLoop::main().reset();
  base::Clock::install(nullptr);
}

}  // namespace testing_support
