#pragma once
// What this thread allocates through operator new while a MemoryTally stands: blocks and bytes
// still held, and the most bytes held at once. Counted by the operator new that a test binary
// linked with test_memory_tally takes in place of the library's (MemoryTally.cpp); what C code
// allocates with malloc (SQLite's page cache) is not counted.

#include <cstddef>

namespace testing_support {

struct MemoryTally {
  std::ptrdiff_t blocks = 0;
  std::ptrdiff_t bytes = 0;
  std::ptrdiff_t peakBytes = 0;

  MemoryTally();
  ~MemoryTally();
  MemoryTally(const MemoryTally&) = delete;
  MemoryTally& operator=(const MemoryTally&) = delete;

  // A block allocated (`sign` 1) or freed (-1): counted by the innermost tally standing.
  static void count(void* block, int sign);

 private:
  MemoryTally* outer_;
};

}  // namespace testing_support
