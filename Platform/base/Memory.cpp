#include "base/Memory.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/RunLoop.h"

namespace base::memory {

void shareArenas() { ::mallopt(M_ARENA_MAX, 2); }

void giveBack() { ::malloc_trim(0); }

namespace {

// A look at the arenas and a give-back both visit every free block the arenas keep, whose number
// grows with what a long session left scattered. A period covers a look at this many; a look at
// more stretches the period before the next in proportion, so that looking costs the same share
// of the time however many there are.
constexpr std::size_t kBlocksAPeriod = 1000;
// A give-back is worth its visit when it returns this much for each free block it visits.
constexpr std::size_t kWorthABlock = 1024;

// The process's anonymous resident memory in bytes (its heap, its allocator's own mappings,
// its stacks), from the kernel's counters: resident pages less those of files and shared memory.
// Nothing where /proc is not mounted: the in-use figure alone measures what was freed then.
std::size_t residentAnonymous() {
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[128];
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return 0;
  text[n] = '\0';
  char* at = text;
  std::strtoull(at, &at, 10);  // the whole mapped size
  const unsigned long long resident = std::strtoull(at, &at, 10);
  const unsigned long long shared = std::strtoull(at, &at, 10);
  if (shared > resident) return 0;
  return static_cast<std::size_t>(resident - shared) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

GiveBackWhenIdle::GiveBackWhenIdle() : GiveBackWhenIdle(Policy{}) {}

GiveBackWhenIdle::GiveBackWhenIdle(Policy policy) : policy_(policy), period_(policy.every) {
  RunLoop::main().setIdleHandler([this] { idle(); });
}

GiveBackWhenIdle::~GiveBackWhenIdle() { RunLoop::main().setIdleHandler({}); }

void GiveBackWhenIdle::idle() {
  const auto now = SteadyClock::now();
  if (lastLook_ != TimePoint{} && now - lastLook_ < period_) return;
  lastLook_ = now;
  const std::size_t resident = residentAnonymous();
  const struct mallinfo2 held = ::mallinfo2();
  const std::size_t blocks = held.ordblks + held.smblks;
  period_ = policy_.every * static_cast<std::int64_t>(std::max(blocks, kBlocksAPeriod)) / std::int64_t{kBlocksAPeriod};
  const std::size_t used = held.uordblks + held.hblkhd;
  // Before the first give-back, all the arenas hold free is resident. After it, what was freed
  // and is resident: pages that became resident since, and blocks that went out of use, beyond
  // what was taken into use. A page given back and used again comes back resident, so a block
  // freed again is counted; a page given back and left is counted no more, though the allocator
  // still counts it free.
  const std::int64_t freed =
      givenBack_ == 0 ? static_cast<std::int64_t>(held.fordblks)
                      : (static_cast<std::int64_t>(resident) - static_cast<std::int64_t>(residentThen_)) -
                            (static_cast<std::int64_t>(used) - static_cast<std::int64_t>(inUseThen_));
  if (freed < static_cast<std::int64_t>(std::max(policy_.freedAtLeast, blocks * kWorthABlock))) return;
  giveBack();
  ++givenBack_;
  residentThen_ = residentAnonymous();
  inUseThen_ = used;
}

}  // namespace base::memory
