#pragma once
// Queues in the manner of the phone's dispatch library: the main queue is the main
// run loop; serial queues run jobs one after another on a thread of their own and
// hand results back with async(mainQueue(), ...).

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/Clock.h"

namespace base {

class Timer;

class Queue {
 public:
  virtual ~Queue() = default;
  virtual void async(std::function<void()> job) = 0;
  virtual const std::string& label() const = 0;
};

// Jobs run in order on one background thread owned by the queue. Destroying the
// queue finishes the jobs already queued, then joins the thread.
class SerialQueue : public Queue {
 public:
  explicit SerialQueue(std::string label);
  ~SerialQueue() override;
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  void async(std::function<void()> job) override;
  const std::string& label() const override { return label_; }
  // Blocks until every job queued so far has run.
  void sync();

 private:
  void loop();

  std::string label_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  bool busy_ = false;
  std::condition_variable idle_;
  std::thread thread_;
};

namespace dispatch {

Queue& mainQueue();
inline void async(Queue& queue, std::function<void()> job) { queue.async(std::move(job)); }
// Runs `job` on the main run loop after `delay` (measured by the installed clock).
std::shared_ptr<Timer> after(Duration delay, std::function<void()> job);
inline std::shared_ptr<Timer> after(double delaySeconds, std::function<void()> job) {
  return after(seconds(delaySeconds), std::move(job));
}

// Once-only initialisation.
using OnceFlag = std::once_flag;
template <typename Fn>
void once(OnceFlag& flag, Fn&& fn) {
  std::call_once(flag, std::forward<Fn>(fn));
}

}  // namespace dispatch
}  // namespace base
