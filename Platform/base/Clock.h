#pragma once
// The source of time for timers, delays and animations. Real by default;
// tests install a ManualClock and advance it, so nothing sleeps. DOCTOR_APP_NOW sets
// the moment the real clock's wall time starts from, so that runs on any day print alike.

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

namespace base {

using SteadyClock = std::chrono::steady_clock;
using TimePoint = SteadyClock::time_point;
using Duration = SteadyClock::duration;

// Seconds as a Duration: seconds(0.7), seconds(60).
inline Duration seconds(double s) {
  return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(s));
}
inline double toSeconds(Duration d) { return std::chrono::duration<double>(d).count(); }

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time that timers are measured against.
  virtual TimePoint now() const = 0;
  // Wall-clock time in seconds since 1970.
  virtual double wallNow() const = 0;
  virtual bool isManual() const { return false; }

  // The clock in force for the process (the real one unless a test installed another).
  static Clock& current();
  // Installs a clock; pass nullptr to go back to the real clock.
  static void install(std::shared_ptr<Clock> clock);
};

class RealClock : public Clock {
 public:
  // The system's wall time.
  RealClock() = default;
  // Wall time that reads `wallStart` (seconds since 1970) now and runs on from it.
  explicit RealClock(double wallStart);
  // The clock of the environment: starting at DOCTOR_APP_NOW when it names a time, else
  // the system's (a value that names no time is logged and ignored).
  static std::shared_ptr<RealClock> fromEnvironment();
  // "2025-03-14 09:30", "2025-03-14T09:30:15" (in the process's time zone) or whole
  // seconds since 1970; nothing for any other text or a date that does not exist.
  static std::optional<double> parseStartTime(std::string_view text);

  TimePoint now() const override;
  double wallNow() const override;

 private:
  std::optional<double> wallStart_;
  TimePoint startedAt_;
};

// A clock that only moves when told. advance() fires every main run-loop timer
// that falls due, in order, each seeing the clock at its own fire time.
class ManualClock : public Clock {
 public:
  // Starts at the given wall time (seconds since 1970); monotonic time starts at an arbitrary epoch.
  explicit ManualClock(double wallStart = 1500000000.0);
  TimePoint now() const override { return now_; }
  double wallNow() const override;
  bool isManual() const override { return true; }

  void advance(Duration d);
  void advance(double secondsToAdvance) { advance(seconds(secondsToAdvance)); }
  // Moves the time without running anything (used by the run loop while it fires timers).
  void setNow(TimePoint t) { now_ = t; }

 private:
  TimePoint start_;
  TimePoint now_;
  double wallStart_;
};

}  // namespace base
