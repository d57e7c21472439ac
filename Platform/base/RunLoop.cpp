#include "base/RunLoop.h"

#include <exception>
#include <optional>

#include "base/Log.h"

namespace base {

Timer::Timer(Duration interval, bool repeats, std::function<void()> fn, std::weak_ptr<void> owner, bool hasOwner)
    : interval_(interval), repeats_(repeats), fn_(std::move(fn)), owner_(std::move(owner)), hasOwner_(hasOwner) {}

void Timer::invalidate() {
  std::lock_guard lock(mutex_);
  valid_ = false;
}

bool Timer::isValid() const {
  std::lock_guard lock(mutex_);
  return valid_ && !(hasOwner_ && owner_.expired());
}

TimePoint Timer::fireTime() const {
  std::lock_guard lock(mutex_);
  return fireTime_;
}

RunLoop::RunLoop() : thread_(std::this_thread::get_id()) {}

RunLoop& RunLoop::main() {
  static RunLoop* loop = new RunLoop();  // never destroyed: worker threads may post during exit
  return *loop;
}

bool RunLoop::isMainThread() { return std::this_thread::get_id() == main().thread_; }

void RunLoop::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(Duration interval, bool repeats, std::function<void()> fn) {
  std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(fn), {}, false));
  return addTimer(std::move(timer), Clock::current().now() + interval);
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(std::weak_ptr<void> owner, Duration interval, bool repeats,
                                              std::function<void()> fn) {
  std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(fn), std::move(owner), true));
  return addTimer(std::move(timer), Clock::current().now() + interval);
}

std::shared_ptr<Timer> RunLoop::addTimer(std::shared_ptr<Timer> timer, TimePoint fireTime) {
  {
    std::lock_guard timerLock(timer->mutex_);
    timer->fireTime_ = fireTime;
  }
  {
    std::lock_guard lock(mutex_);
    timers_.emplace(TimerKey{fireTime, nextSeq_++}, timer);
  }
  wake_.notify_one();
  return timer;
}

void RunLoop::runTask(const Task& task) {
  try {
    task();
  } catch (const std::exception& e) {
    logError() << "run loop: a task threw: " << e.what();
  } catch (...) {
    logError() << "run loop: a task threw an unknown exception";
  }
}

bool RunLoop::drainTasks() {
  bool ran = false;
  for (;;) {
    Task task;
    {
      std::lock_guard lock(mutex_);
      if (tasks_.empty()) break;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    runTask(task);
    ran = true;
  }
  return ran;
}

bool RunLoop::fireOneTimer(TimePoint limit) {
  std::shared_ptr<Timer> timer;
  TimePoint due;
  {
    std::lock_guard lock(mutex_);
    for (auto it = timers_.begin(); it != timers_.end();) {
      if (!it->second->isValid()) {
        it = timers_.erase(it);
        continue;
      }
      if (it->first.first > limit) break;
      due = it->first.first;
      timer = it->second;
      timers_.erase(it);
      break;
    }
  }
  if (!timer) return false;

  Clock& clock = Clock::current();
  if (clock.isManual() && clock.now() < due) static_cast<ManualClock&>(clock).setNow(due);

  if (timer->repeats_) {
    // The next fire keeps the original cadence; fires missed while the loop was busy are skipped.
    TimePoint next = due + timer->interval_;
    TimePoint now = clock.now();
    if (timer->interval_ > Duration::zero() && next <= now && !clock.isManual()) {
      auto missed = (now - next) / timer->interval_ + 1;
      next += missed * timer->interval_;
    }
    addTimer(timer, next);
  } else {
    std::lock_guard timerLock(timer->mutex_);
    timer->valid_ = false;
  }
  auto fn = timer->fn_;  // the callback may invalidate or drop the timer
  runTask(fn);
  return true;
}

std::optional<TimePoint> RunLoop::nextTimerTime() {
  std::lock_guard lock(mutex_);
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (!it->second->isValid()) {
      it = timers_.erase(it);
      continue;
    }
    return it->first.first;
  }
  return std::nullopt;
}

void RunLoop::runPending() {
  drainTasks();
  Clock& clock = Clock::current();
  TimePoint now = clock.now();
  while (fireOneTimer(now)) drainTasks();
}

void RunLoop::waitForWork(SteadyClock::time_point realDeadline) {
  std::unique_lock lock(mutex_);
  if (!tasks_.empty() || stopped_) return;
  auto deadline = realDeadline;
  Clock& clock = Clock::current();
  if (!clock.isManual() && !timers_.empty()) {
    auto next = timers_.begin()->first.first;
    if (next < deadline) deadline = next;
  }
  wake_.wait_until(lock, deadline);
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, Duration timeout) {
  auto deadline = SteadyClock::now() + timeout;
  for (;;) {
    runPending();
    if (predicate()) return true;
    if (SteadyClock::now() >= deadline) return false;
    waitForWork(deadline);
  }
}

void RunLoop::runFor(Duration duration) {
  auto deadline = SteadyClock::now() + duration;
  for (;;) {
    runPending();
    if (SteadyClock::now() >= deadline) return;
    waitForWork(deadline);
  }
}

void RunLoop::run() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = false;
  }
  for (;;) {
    runPending();
    {
      std::lock_guard lock(mutex_);
      if (stopped_) return;
    }
    waitForWork(SteadyClock::now() + std::chrono::hours(1));
  }
}

void RunLoop::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  wake_.notify_all();
}

void RunLoop::advance(Duration d) {
  Clock& clock = Clock::current();
  TimePoint target = clock.now() + d;
  drainTasks();
  while (fireOneTimer(target)) drainTasks();
  if (clock.isManual()) static_cast<ManualClock&>(clock).setNow(target);
  drainTasks();
}

std::size_t RunLoop::timerCount() const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& [key, timer] : timers_)
    if (timer->isValid()) ++n;
  return n;
}

void RunLoop::reset() {
  std::lock_guard lock(mutex_);
  tasks_.clear();
  timers_.clear();
  stopped_ = false;
}

}  // namespace base
