#include "base/Memory.h"

#include <malloc.h>

#include "base/RunLoop.h"

namespace base::memory {

void shareArenas() { ::mallopt(M_ARENA_MAX, 2); }

void giveBack() { ::malloc_trim(0); }

GiveBackWhenIdle::GiveBackWhenIdle() : GiveBackWhenIdle(Policy{}) {}

GiveBackWhenIdle::GiveBackWhenIdle(Policy policy) : policy_(policy) {
  RunLoop::main().setIdleHandler([this] { idle(); });
}

GiveBackWhenIdle::~GiveBackWhenIdle() { RunLoop::main().setIdleHandler({}); }

void GiveBackWhenIdle::idle() {
  const auto now = SteadyClock::now();
  if (lastLook_ != TimePoint{} && now - lastLook_ < policy_.every) return;
  lastLook_ = now;
  const struct mallinfo2 held = ::mallinfo2();
  if (held.fordblks < policy_.freedAtLeast || (held.uordblks == usedThen_ && held.fordblks == freedThen_)) return;
  giveBack();
  ++givenBack_;
  const struct mallinfo2 after = ::mallinfo2();
  usedThen_ = after.uordblks;
  freedThen_ = after.fordblks;
}

}  // namespace base::memory
