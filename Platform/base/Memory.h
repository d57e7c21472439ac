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
// time the main run loop runs out of work, at most once a period (`every` of real time), when what
// the process freed since the last give-back and still holds resident comes to `freedAtLeast`
// bytes or more (a screen left, a cache trimmed, a picture decoded and dropped). What a freed
// block held goes back whether or not the block is used again before the loop idles, so a
// session's resident memory follows what it holds, not the hours it ran.
// Both a look at the arenas and a give-back visit every free block they keep, whose number grows
// with the session, and the allocator keeps counting the pages given back as free: so what a
// give-back can return is measured by the resident memory gained beyond the blocks taken into
// use since the last one, and it is made only when that comes to a kibibyte for each free block
// it would visit; and a period covers a look at a thousand free blocks, stretching in proportion
// for more. What they cost follows what they return, not the hours the session ran. One at a
// time.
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
  // The policy's period, stretched as the last look found more free blocks.
  Duration period_{};
  // The process's anonymous resident memory, and what the allocator had handed out, right after
  // the last give-back.
  std::size_t residentThen_ = 0;
  std::size_t inUseThen_ = 0;
  std::uint64_t givenBack_ = 0;
};

}  // namespace base::memory
