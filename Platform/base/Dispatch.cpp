/*
 * Runs jobs on the main run loop or, for a SerialQueue, one by one on its own thread. Callers and
 * loop() share the job list and both flags under mutex_. wake_ tells the thread of a new job or of
 * stopping, and idle_ tells sync() that a job has ended.
 */
#include "base/Dispatch.h"

#include <exception>

#include "base/Log.h"
#include "base/RunLoop.h"

namespace base {

namespace {
class MainQueue : public Queue {
 public:
  void async(std::function<void()> job) override { RunLoop::main().post(std::move(job)); }
  const std::string& label() const override { return label_; }

 private:
  std::string label_ = "main";
};
}  // namespace

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)), thread_([this] { loop(); }) {}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SerialQueue::async(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void SerialQueue::sync() {
  std::unique_lock lock(mutex_);
  // A running job has already left jobs_, hence busy_. A job must not call this on its own queue:
  // it would wait for itself.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void SerialQueue::loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and nothing left
      job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
    }
    // An exception leaving the thread's function would end the process.
    try {
      job();
    } catch (const std::exception& e) {
      logError() << "queue " << label_ << ": a job threw: " << e.what();
    } catch (...) {
      logError() << "queue " << label_ << ": a job threw";
    }
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
    }
    idle_.notify_all();
  }
}

namespace dispatch {

Queue& mainQueue() {
  static MainQueue queue;
  return queue;
}

std::shared_ptr<Timer> after(Duration delay, std::function<void()> job) {
  return RunLoop::main().scheduleTimer(delay, false, std::move(job));
}

}  // namespace dispatch
}  // namespace base
