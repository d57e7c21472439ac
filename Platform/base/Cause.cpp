/*
 * Keeps the current cause per thread and draws new numbers from one counter shared by all threads.
 */
#include "base/Cause.h"

#include <atomic>
#include <utility>

namespace base::cause {

namespace {

thread_local Id causeNow = kNone;
std::atomic<Id> lastCause{kNone};

}  // namespace

// Increments before returning, so the first cause is 1 and not kNone.
Id make() { return ++lastCause; }

Id current() { return causeNow; }

// Remembering the previous cause lets scopes nest.
Scope::Scope(Id id) : before_(std::exchange(causeNow, id)) {}

Scope::~Scope() { causeNow = before_; }

std::function<void()> carried(std::function<void()> work) {
  // Read now, when the work is queued; by the time it runs, another cause may be current.
  const Id id = causeNow;
  if (id == kNone || !work) return work;
  return [id, work = std::move(work)] {
    Scope scope(id);
    work();
  };
}

}  // namespace base::cause
