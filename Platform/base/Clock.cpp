#include "base/Clock.h"

#include <atomic>
#include <mutex>

#include "base/RunLoop.h"

namespace base {

namespace {
std::mutex clockMutex;
std::shared_ptr<Clock>& installed() {
  static std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
  return clock;
}
}  // namespace

Clock& Clock::current() {
  std::lock_guard lock(clockMutex);
  return *installed();
}

void Clock::install(std::shared_ptr<Clock> clock) {
  std::lock_guard lock(clockMutex);
  installed() = clock ? std::move(clock) : std::make_shared<RealClock>();
}

TimePoint RealClock::now() const { return SteadyClock::now(); }

double RealClock::wallNow() const {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock(double wallStart) : start_(TimePoint{} + std::chrono::hours(1)), now_(start_), wallStart_(wallStart) {}

double ManualClock::wallNow() const { return wallStart_ + toSeconds(now_ - start_); }

void ManualClock::advance(Duration d) { RunLoop::main().advance(d); }

}  // namespace base
