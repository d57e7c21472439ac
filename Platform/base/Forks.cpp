/*
 * Counts forks in the child alone, so the parent's own number stays put.
 */
#include "base/Forks.h"

#include <pthread.h>

#include <atomic>
#include <mutex>

namespace base {

namespace {

std::atomic<unsigned> forks{0};

}  // namespace

unsigned forksSoFar() {
  static std::once_flag counting;
  // Registered once, as each further registration would add one more per fork.
  std::call_once(counting, [] { ::pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1); }); });
  return forks.load();
}

}  // namespace base
