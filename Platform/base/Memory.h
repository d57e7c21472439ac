#pragma once
// What the process's allocator keeps of the memory the process freed. The C library gives each
// thread that allocates an arena of its own, and keeps what is freed in an arena for that arena's
// next allocations, never giving it back by itself: a process alive through thousands of walks,
// whose worker threads each touched their own arena, would hold the peak of every arena at once;
// and a session that never ends (a doctor who never logs out) would hold the peak of its hours.

#include <cstddef>
#include <cstdint>

#include "base/Clock.h"

namespace base::memory {

// Lets the process's threads share two arenas (the main thread's and one for all the others), so
// that what one thread frees another reuses. Called first thing in main(), before any thread.
void shareArenas();
// Gives back to the system what the allocator holds freed (at the end of a session, whose screens
// and caches went).
void giveBack();
// While one lives, what the process freed goes back to the system as its session goes on: each
// time the main run loop runs out of work, at most once per `every` of real time, when the arenas
// hold `freedAtLeast` bytes or more freed and the process allocated or freed since the last
// give-back (a screen left, a cache trimmed, a picture decoded and dropped). What a freed block
// held goes back whether or not the block is used again before the loop idles, so a session's
// resident memory follows what it holds, not the hours it ran. Its cost is one look at the
// allocator a period while the loop idles; a process that did nothing gives nothing back again.
// One at a time.
class GiveBackWhenIdle {
 public:
  struct Policy {
    std::size_t freedAtLeast = std::size_t{1} << 20;
    Duration every = std::chrono::seconds(1);
  };
  GiveBackWhenIdle();
  explicit GiveBackWhenIdle(Policy policy);
  ~GiveBackWhenIdle();
  GiveBackWhenIdle(const GiveBackWhenIdle&) = delete;
  GiveBackWhenIdle& operator=(const GiveBackWhenIdle&) = delete;

  // How many times it gave back so far.
  std::uint64_t givenBack() const { return givenBack_; }

 private:
  void idle();

  Policy policy_;
  TimePoint lastLook_{};
  // What the arenas handed out and held freed right after the last give-back.
  std::size_t usedThen_ = 0;
  std::size_t freedThen_ = 0;
  std::uint64_t givenBack_ = 0;
};

}  // namespace base::memory
