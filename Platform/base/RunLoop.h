#pragma once
// The main run loop: everything the application does runs here, one task at a
// time. Other threads hand work over with post(); timers fire from the installed
// Clock, so a ManualClock drives them in tests without sleeping. The loop waits in
// epoll, so it can also watch file descriptors (the HTTP client's sockets) and wake
// at real-time deadlines that the outside world, not the app's clock, sets.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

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

  // Queues a task; safe from any thread. Tasks run in the order posted, each under the cause
  // that was current where it was posted (base::cause), as timers fire under the one current
  // where they were scheduled; anything else the loop runs, under none.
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

  // When the earliest valid timer falls due, on the installed clock; none when no timer waits.
  std::optional<TimePoint> nextTimerTime();
  // Number of timers still scheduled and valid (for tests and leak checks).
  std::size_t timerCount() const;
  // Drops every task and timer (tests start from a clean loop). Watched descriptors and
  // real-time wake-ups stay: they belong to platform services that outlive a test.
  void reset();

  // Readiness of a watched descriptor.
  enum Events : unsigned { Readable = 1, Writable = 2 };
  using DescriptorHandler = std::function<void(int fd, unsigned events)>;
  // Calls `handler` on this loop whenever `fd` is ready for any of `events`; watching a
  // descriptor again replaces its events and handler. Main thread only.
  void watchDescriptor(int fd, unsigned events, DescriptorHandler handler);
  void unwatchDescriptor(int fd);

  using WakeUpId = std::uint64_t;
  // Runs `fn` once on this loop when `delay` of real time has passed, whatever clock is
  // installed: for deadlines of the outside world (a socket's protocol timer). Main
  // thread only; 0 is never an id.
  WakeUpId scheduleWakeUp(Duration delay, std::function<void()> fn);
  void cancelWakeUp(WakeUpId id);

  // Runs `handler` on this loop each time it has run out of tasks and due timers and is about to
  // wait for more: the moment for work that may wait until nothing else does (memory given back).
  // One at a time; an empty one removes it. Main thread only.
  void setIdleHandler(Task handler);

  // A task or timer that throws is logged and the loop goes on; each such throw is
  // counted, process-wide, with its words, so a walk or a test can take it for the
  // fault it is.
  struct ThrownTask {
    std::uint64_t count = 0;
    std::string lastWhat;
  };
  static ThrownTask thrownTasks();

 private:
  RunLoop();
  using TimerKey = std::pair<TimePoint, std::uint64_t>;

  std::shared_ptr<Timer> addTimer(std::shared_ptr<Timer> timer, TimePoint fireTime);
  bool drainTasks();
  // Fires the earliest valid timer due at or before `limit`; returns whether one fired.
  bool fireOneTimer(TimePoint limit);
  void runTask(const Task& task);
  void waitForWork(SteadyClock::time_point realDeadline);
  // Wakes the loop if it sleeps in epoll; called after a change made under the mutex.
  void wakeIfSleeping(bool sleeping);
  // Waits up to `timeout` (zero: only looks) for ready descriptors and runs their handlers.
  void pollDescriptors(SteadyClock::duration timeout);
  // Runs the real-time wake-ups that are due; returns whether one ran.
  bool fireWakeUps();

  struct Watch {
    unsigned events = 0;
    std::shared_ptr<DescriptorHandler> handler;
  };

  mutable std::mutex mutex_;
  std::deque<Task> tasks_;
  std::map<TimerKey, std::shared_ptr<Timer>> timers_;
  // Timers invalidated (or whose owner went) wait in timers_ until their time comes, what they
  // hold with them: once it holds this many, those are let go, and it is set to twice those left.
  std::size_t sweepAt_ = kFirstSweep;
  static constexpr std::size_t kFirstSweep = 64;
  std::uint64_t nextSeq_ = 0;
  bool stopped_ = false;
  bool sleeping_ = false;  // in epoll_wait, so a post must signal wakeFd_
  std::thread::id thread_;
  int epollFd_ = -1;
  int wakeFd_ = -1;  // an eventfd other threads signal
  // Main thread only from here on.
  std::unordered_map<int, Watch> descriptors_;
  std::map<std::pair<SteadyClock::time_point, WakeUpId>, std::function<void()>> wakeUps_;
  std::unordered_map<WakeUpId, SteadyClock::time_point> wakeUpTimes_;
  WakeUpId nextWakeUp_ = 1;
  Task idle_;
};

}  // namespace base
