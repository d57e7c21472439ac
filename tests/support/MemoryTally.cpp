/*
 * Replaces the global operator new and delete, which report each block to the calling thread's
 * innermost tally; nested tallies are chained through outer_.
 */
#include "support/MemoryTally.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace testing_support {

namespace {

thread_local MemoryTally* current = nullptr;

}  // namespace

MemoryTally::MemoryTally() : outer_(std::exchange(current, this)) {}

MemoryTally::~MemoryTally() { current = outer_; }

void MemoryTally::count(void* block, int sign) {
  if (!current || !block) return;
  current->blocks += sign;
  // The usable size can exceed the size asked for; taking it for both signs lets a free cancel its
  // allocation.
  current->bytes += sign * static_cast<std::ptrdiff_t>(::malloc_usable_size(block));
  current->peakBytes = std::max(current->peakBytes, current->bytes);
}

}  // namespace testing_support

void* operator new(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  testing_support::MemoryTally::count(block, 1);
  return block;
}
void operator delete(void* block) noexcept {
  // Counted before the free, since the block's size cannot be read afterwards.
  testing_support::MemoryTally::count(block, -1);
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
