/*
 * Runs tasks, descriptor handlers, real-time wake-ups and timers on one thread, and sleeps in
 * epoll between them. Each pass of runPending() does what is ready; waitForWork() then sleeps
 * until the nearest deadline or until another thread writes to wakeFd_. mutex_ guards the tasks,
 * the timers and the two flags that other threads touch, and it is free while a callback runs, so
 * callbacks may post and schedule. Timers follow the installed Clock, while wake-ups and the run
 * functions' timeouts follow SteadyClock.
 */
#include "base/RunLoop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <optional>

#include "base/Cause.h"
#include "base/Log.h"

namespace base {

// hasOwner_ is kept apart because an empty weak_ptr also reports expired(): without it a timer
// scheduled with no owner would never be valid.
Timer::Timer(Duration interval, bool repeats, std::function<void()> fn, std::weak_ptr<void> owner, bool hasOwner)
    : interval_(interval), repeats_(repeats), fn_(std::move(fn)), owner_(std::move(owner)), hasOwner_(hasOwner) {}

// Only marks the timer. Its entry stays in the loop's map, with whatever the callback holds, until
// a pass or a sweep drops it.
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

RunLoop::RunLoop() : thread_(std::this_thread::get_id()) {
  epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = wakeFd_;
  if (epollFd_ < 0 || wakeFd_ < 0 || ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &event) != 0)
    logError() << "run loop: cannot set up epoll: errno " << errno;
}

RunLoop& RunLoop::main() {
  static RunLoop* loop = new RunLoop();  // never destroyed: worker threads may post during exit
  return *loop;
}

// Asking also creates the loop if nothing has yet, which makes the calling thread the main one.
bool RunLoop::isMainThread() { return std::this_thread::get_id() == main().thread_; }

void RunLoop::post(Task task) {
  bool sleeping;
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(cause::carried(std::move(task)));
    // sleeping_ is read under the lock that queued the task. Either the loop has not decided to
    // sleep and will find the task, or it has and gets a signal; no post falls between the two.
    sleeping = sleeping_;
  }
  wakeIfSleeping(sleeping);
}

void RunLoop::wakeIfSleeping(bool sleeping) {
  if (!sleeping) return;
  const std::uint64_t one = 1;
  // A full counter already means a wake-up is due, so a failed write loses nothing; an
  // interrupted one was not made.
  while (::write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(Duration interval, bool repeats, std::function<void()> fn) {
  std::shared_ptr<Timer> timer(new Timer(interval, repeats, cause::carried(std::move(fn)), {}, false));
  return addTimer(std::move(timer), Clock::current().now() + interval);
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(std::weak_ptr<void> owner, Duration interval, bool repeats,
                                              std::function<void()> fn) {
  std::shared_ptr<Timer> timer(new Timer(interval, repeats, cause::carried(std::move(fn)), std::move(owner), true));
  return addTimer(std::move(timer), Clock::current().now() + interval);
}

std::shared_ptr<Timer> RunLoop::addTimer(std::shared_ptr<Timer> timer, TimePoint fireTime) {
  {
    // The timer's mutex is released before the loop's is taken. Elsewhere isValid() locks the
    // timer while the loop's mutex is held, so nesting them the other way round here could
    // deadlock.
    std::lock_guard timerLock(timer->mutex_);
    timer->fireTime_ = fireTime;
  }
  bool sleeping;
  {
    std::lock_guard lock(mutex_);
    // The sequence number keeps keys unique and makes timers due at the same moment fire in the
    // order they were added.
    timers_.emplace(TimerKey{fireTime, nextSeq_++}, timer);
    // A timer invalidated long before its time (a deadline met, a screen left) goes with what it
    // holds at the latest when the timers have doubled since: a process alive through thousands
    // of walks holds no more timers than it runs.
    if (timers_.size() >= sweepAt_) {
      std::erase_if(timers_, [&](const auto& entry) { return entry.second != timer && !entry.second->isValid(); });
      // With 50 timers left the next sweep comes at 100; with 10 left it comes at 64, the minimum.
      sweepAt_ = std::max(kFirstSweep, 2 * timers_.size());
    }
    sleeping = sleeping_;
  }
  wakeIfSleeping(sleeping);
  return timer;
}

namespace {

std::mutex thrownMutex;
RunLoop::ThrownTask thrown;

void countThrow(std::string what) {
  std::lock_guard lock(thrownMutex);
  ++thrown.count;
  thrown.lastWhat = std::move(what);
}

}  // namespace

RunLoop::ThrownTask RunLoop::thrownTasks() {
  std::lock_guard lock(thrownMutex);
  return thrown;
}

void RunLoop::runTask(const Task& task) {
  // Under no cause but the one the task carries: the code that runs the loop may be under one.
  cause::Scope none(cause::kNone);
  try {
    task();
  } catch (const std::exception& e) {
    logError() << "run loop: a task threw: " << e.what();
    countThrow(e.what());
  } catch (...) {
    logError() << "run loop: a task threw an unknown exception";
    countThrow("an unknown exception");
  }
}

// Takes one task at a time and runs it unlocked, so tasks posted by a task run in the same call.
// It returns once the queue is empty.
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
  // A manual clock is moved to the timer's own time, so the callback reads the moment it was due;
  // the clock is never moved back.
  if (clock.isManual() && clock.now() < due) static_cast<ManualClock&>(clock).setNow(due);

  if (timer->repeats_) {
    // The next fire keeps the original cadence; fires missed while the loop was busy are skipped.
    TimePoint next = due + timer->interval_;
    TimePoint now = clock.now();
    // With an interval of 2 s, a fire due at 10 and the time now 15, next is 12 and missed is 3 /
    // 2 + 1 = 2, so the next fire is at 16. A zero interval is kept out of the division, and a
    // manual clock skips nothing.
    if (timer->interval_ > Duration::zero() && next <= now && !clock.isManual()) {
      auto missed = (now - next) / timer->interval_ + 1;
      next += missed * timer->interval_;
    }
    // Queued again before the callback runs; if the callback invalidates the timer, a later pass
    // finds the entry invalid and drops it.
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
  if (!descriptors_.empty()) {
    pollDescriptors(Duration::zero());
    drainTasks();
  }
  if (fireWakeUps()) drainTasks();
  Clock& clock = Clock::current();
  // The time is read once, so timers that fall due while these fire wait for the next pass, after
  // tasks and descriptors have had their turn.
  TimePoint now = clock.now();
  while (fireOneTimer(now)) drainTasks();
}

void RunLoop::setIdleHandler(Task handler) { idle_ = std::move(handler); }

void RunLoop::waitForWork(SteadyClock::time_point realDeadline) {
  if (idle_) {
    bool idle;
    {
      std::lock_guard lock(mutex_);
      idle = tasks_.empty() && !stopped_;
    }
    if (idle) {
      const Task handler = idle_;  // it may remove itself
      runTask(handler);
    }
  }
  auto deadline = realDeadline;
  if (!wakeUps_.empty() && wakeUps_.begin()->first.first < deadline) deadline = wakeUps_.begin()->first.first;
  {
    std::lock_guard lock(mutex_);
    // Checked again because the idle handler or another thread may have posted. The check and
    // sleeping_ = true share one lock, which post() relies on.
    if (!tasks_.empty() || stopped_) return;
    Clock& clock = Clock::current();
    // Timers on a manual clock do not shorten the sleep, since real time passing does not make
    // them due. An invalidated timer at the front costs at most one early wake-up.
    if (!clock.isManual() && !timers_.empty()) {
      auto next = timers_.begin()->first.first;
      if (next < deadline) deadline = next;
    }
    sleeping_ = true;
  }
  pollDescriptors(std::max(Duration::zero(), deadline - SteadyClock::now()));
  std::lock_guard lock(mutex_);
  sleeping_ = false;
}

void RunLoop::pollDescriptors(SteadyClock::duration timeout) {
  constexpr int kBatch = 32;
  epoll_event events[kBatch];
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(timeout);
  const timespec wait{static_cast<time_t>(whole.count()),
                      static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(timeout - whole).count())};
  static bool fineWait = true;  // epoll_pwait2 needs Linux 5.11
  int count = -1;
  if (fineWait) {
    count = ::epoll_pwait2(epollFd_, events, kBatch, &wait, nullptr);
    if (count < 0 && errno == ENOSYS) fineWait = false;
  }
  if (!fineWait) {
    // Rounded up: 0.3 ms cut down to 0 would make the loop spin until the deadline. The cap keeps
    // the value within an int.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(timeout).count();
    count = ::epoll_wait(epollFd_, events, kBatch, static_cast<int>(std::min<long long>(ms, 1 << 30)));
  }
  // A failed or interrupted wait leaves count at -1, so nothing is handled here and the callers
  // work out their deadlines afresh.
  for (int i = 0; i < count; ++i) {
    const int fd = events[i].data.fd;
    if (fd == wakeFd_) {
      std::uint64_t value = 0;
      // One read sets the counter back to zero however many writes were made; left unread, it
      // would end every later wait at once.
      [[maybe_unused]] auto read = ::read(wakeFd_, &value, sizeof value);
      continue;
    }
    // A handler may have dropped or replaced this descriptor's watch meanwhile.
    auto it = descriptors_.find(fd);
    if (it == descriptors_.end()) continue;
    const std::uint32_t ready = events[i].events;
    // An error or hang-up is reported as the events the watcher asked for, so its handler runs and
    // meets the failure in its own read or write.
    const bool failed = ready & (EPOLLERR | EPOLLHUP);
    unsigned reported = 0;
    if ((ready & EPOLLIN) || (failed && (it->second.events & Readable))) reported |= Readable;
    if ((ready & EPOLLOUT) || (failed && (it->second.events & Writable))) reported |= Writable;
    // This copy keeps the handler alive while it runs, even if it unwatches or replaces its own
    // descriptor.
    auto handler = it->second.handler;
    runTask([&] { (*handler)(fd, reported); });
  }
}

void RunLoop::watchDescriptor(int fd, unsigned events, DescriptorHandler handler) {
  epoll_event event{};
  event.events = ((events & Readable) ? EPOLLIN : 0u) | ((events & Writable) ? EPOLLOUT : 0u);
  event.data.fd = fd;
  const bool known = descriptors_.count(fd) > 0;
  if (::epoll_ctl(epollFd_, known ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &event) != 0) {
    // A descriptor closed and reopened under the same number is unknown to epoll, or known twice.
    if (::epoll_ctl(epollFd_, known ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, fd, &event) != 0) {
      logError() << "run loop: cannot watch descriptor " << fd << ": errno " << errno;
      return;
    }
  }
  descriptors_[fd] = Watch{events, std::make_shared<DescriptorHandler>(std::move(handler))};
}

void RunLoop::unwatchDescriptor(int fd) {
  if (descriptors_.erase(fd) == 0) return;
  ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);  // fails harmlessly once the descriptor is closed
}

// The two maps change together: wakeUps_ is ordered by time for firing, and wakeUpTimes_ finds the
// time that cancelWakeUp() needs to build the key.
RunLoop::WakeUpId RunLoop::scheduleWakeUp(Duration delay, std::function<void()> fn) {
  const WakeUpId id = nextWakeUp_++;
  const auto when = SteadyClock::now() + delay;
  wakeUps_.emplace(std::pair{when, id}, std::move(fn));
  wakeUpTimes_.emplace(id, when);
  return id;
}

void RunLoop::cancelWakeUp(WakeUpId id) {
  auto it = wakeUpTimes_.find(id);
  if (it == wakeUpTimes_.end()) return;
  wakeUps_.erase(std::pair{it->second, id});
  wakeUpTimes_.erase(it);
}

bool RunLoop::fireWakeUps() {
  if (wakeUps_.empty()) return false;
  const auto now = SteadyClock::now();
  // Those scheduled while firing wait for the next pass, so a zero delay cannot spin here.
  const WakeUpId limit = nextWakeUp_;
  bool fired = false;
  for (auto it = wakeUps_.begin(); it != wakeUps_.end() && it->first.first <= now;) {
    if (it->first.second >= limit) {
      ++it;
      continue;
    }
    // Both entries go before the callback runs, so cancelling its own id from inside does nothing.
    auto fn = std::move(it->second);
    wakeUpTimes_.erase(it->first.second);
    wakeUps_.erase(it);
    runTask(fn);
    fired = true;
    // Starts over from the front, because the callback may have cancelled the wake-up an iterator
    // pointed to.
    it = wakeUps_.begin();
  }
  return fired;
}

// Pending work runs before the first test, so even a zero timeout gives one full pass and one look
// at the predicate.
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
    // A stop() made before run() is forgotten here; one made during a pass takes effect when that
    // pass ends.
    stopped_ = false;
  }
  for (;;) {
    runPending();
    {
      std::lock_guard lock(mutex_);
      if (stopped_) return;
    }
    // The hour is only an upper bound: when it runs out, the loop makes another pass and sleeps
    // again.
    waitForWork(SteadyClock::now() + std::chrono::hours(1));
  }
}

void RunLoop::stop() {
  bool sleeping;
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    sleeping = sleeping_;
  }
  wakeIfSleeping(sleeping);
}

// Tasks run first because they may schedule timers inside the span. From 0, advancing 5 s with a 2
// s repeating timer fires it at 2 and at 4, then sets the manual clock to 5.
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

// Timers are dropped but not invalidated, so a handle still held may report isValid() although it
// will not fire.
void RunLoop::reset() {
  std::lock_guard lock(mutex_);
  tasks_.clear();
  timers_.clear();
  stopped_ = false;
}

}  // namespace base
