#pragma once
// What a piece of work is done for: a number its starter took (make()), current while the code
// it runs under a Scope runs, and carried on by the main run loop to every task and timer that
// code queues, so that whatever those start later is known to come of it, however many turns
// later (a send delayed by a timer, a request started from another's answer). The run loop runs
// every other task under no cause, and a screen's own loading is never a cause's: its life cycle
// (ui::ViewController), the pictures its views show (net::ImageLoader) and the pages its web
// views load (ui::WebView). 0 is no cause. Each thread has its own current cause; a task posted from
// another thread carries that thread's.

#include <cstdint>
#include <functional>

namespace base::cause {

using Id = std::uint64_t;
inline constexpr Id kNone = 0;

// A cause never taken before in this process.
Id make();
// The cause of the code running now on this thread.
Id current();

// Makes `id` current for its life, and the one before current again at its end.
class Scope {
 public:
  explicit Scope(Id id);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  Id before_;
};

// `work`, to run later under the cause current now; as it is when none is.
std::function<void()> carried(std::function<void()> work);

}  // namespace base::cause
