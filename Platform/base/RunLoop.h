#pragma once
// The main run loop: everything the application does runs here, one task at a
// time. Other threads hand work over with post(); timers fire from the installed
// Clock, so a ManualClock drives them in tests without sleeping.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "base/Clock.h"

namespace base {

class RunLoop;

// A scheduled timer. Invalidate it to stop it; a timer tied to an owner stops by
// itself once the owner is gone.
class Timer {
 public:
  void invalidate();
  bool isValid() const;
  bool repeats() const { return repeats_; }
  Duration interval() const { return interval_; }
  TimePoint fireTime() const;

 private:
  friend class RunLoop;
  Timer(Duration interval, bool repeats, std::function<void()> fn, std::weak_ptr<void> owner, bool hasOwner);

  Duration interval_;
  bool repeats_;
  std::function<void()> fn_;
  std::weak_ptr<void> owner_;
  bool hasOwner_;
  mutable std::mutex mutex_;
  bool valid_ = true;
  TimePoint fireTime_{};
};

class RunLoop {
 public:
  using Task = std::function<void()>;

  // The application's main loop; its thread is the one that first asked for it.
  static RunLoop& main();
  static bool isMainThread();

  // Queues a task; safe from any thread. Tasks run in the order posted.
  void post(Task task);

  // Schedules a timer after `interval`; repeating timers fire every `interval`.
  std::shared_ptr<Timer> scheduleTimer(Duration interval, bool repeats, std::function<void()> fn);
  // The same, tied to `owner`: once the owner is destroyed the timer does nothing and is dropped.
  std::shared_ptr<Timer> scheduleTimer(std::weak_ptr<void> owner, Duration interval, bool repeats,
                                       std::function<void()> fn);

  // Runs tasks and timers until `predicate` holds or `timeout` of real time passes.
  // Returns whether the predicate held.
  bool runUntil(const std::function<bool()>& predicate, Duration timeout);
  // Runs tasks and timers for `duration` of real time.
  void runFor(Duration duration);
  // Runs every task already queued (and any they queue), then fires due timers; never waits.
  void runPending();
  // Runs until stop() is called.
  void run();
  void stop();

  // With a ManualClock installed: moves time forward by `d`, firing every timer
  // that falls due in order (each sees the clock at its own fire time) and the
  // tasks they post.
  void advance(Duration d);

  // Number of timers still scheduled and valid (for tests and leak checks).
  std::size_t timerCount() const;
  // Drops every task and timer (tests start from a clean loop).
  void reset();

 private:
  RunLoop();
  using TimerKey = std::pair<TimePoint, std::uint64_t>;

  std::shared_ptr<Timer> addTimer(std::shared_ptr<Timer> timer, TimePoint fireTime);
  bool drainTasks();
  // Fires the earliest valid timer due at or before `limit`; returns whether one fired.
  bool fireOneTimer(TimePoint limit);
  std::optional<TimePoint> nextTimerTime();
  void runTask(const Task& task);
  void waitForWork(SteadyClock::time_point realDeadline);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> tasks_;
  std::map<TimerKey, std::shared_ptr<Timer>> timers_;
  std::uint64_t nextSeq_ = 0;
  bool stopped_ = false;
  std::thread::id thread_;
};

}  // namespace base
