#include "base/Memory.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/RunLoop.h"
#include "support/Sandbox.h"

namespace {

using namespace std::chrono_literals;

// The process's anonymous resident memory (its heap among it), in bytes.
std::uint64_t residentAnonymous() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("RssAnon:")) return std::strtoull(line.c_str() + 8, nullptr, 10) * 1024;
  return 0;
}

// Blocks of a screen's size (below what the allocator maps on its own), written so that their
// pages are resident, then freed but for the last, which keeps them from the top of the heap: the
// allocator keeps them for its next blocks, resident.
void touchAndFree(std::size_t bytes) {
  constexpr std::size_t kBlock = 16 * 1024;
  std::vector<char*> blocks;
  for (std::size_t made = 0; made < bytes; made += kBlock) {
    auto* block = static_cast<char*>(std::malloc(kBlock));
    std::memset(block, 0x5a, kBlock);
    blocks.push_back(block);
  }
  for (std::size_t i = 0; i + 1 < blocks.size(); ++i) std::free(blocks[i]);
  // Leaked on purpose: a block that stays in use above the freed ones, as a session's screens do.
  static std::vector<char*> kept;
  kept.push_back(blocks.back());
}

struct MemoryTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

// What a session freed goes back to the system while it goes on, once the loop idles: neither its
// end nor a trim by hand is needed.
TEST_F(MemoryTest, WhatASessionFreedGoesBackOnceTheLoopIdles) {
  constexpr std::uint64_t kFreed = 64u << 20;
  base::memory::GiveBackWhenIdle giving({.freedAtLeast = 1u << 20, .every = 0s});
  base::RunLoop::main().runFor(1ms);
  const auto given = giving.givenBack();
  touchAndFree(kFreed);
  const auto held = residentAnonymous();
  // Work first: a task the loop runs does not yet give back; the wait after it does.
  base::RunLoop::main().post([] {});
  base::RunLoop::main().runPending();
  EXPECT_EQ(giving.givenBack(), given);
  base::RunLoop::main().runFor(1ms);
  EXPECT_GT(giving.givenBack(), given);
  const auto after = residentAnonymous();
  EXPECT_LT(after + kFreed / 2, held) << "resident " << held / 1024 << " KiB before the loop idled, " << after / 1024
                                      << " KiB after";
}

// An idle process that did nothing since gives nothing back again, and one that freed little
// keeps it: the look is all an idle period costs.
TEST_F(MemoryTest, NothingIsGivenBackAgainWhileNothingChanged) {
  base::memory::GiveBackWhenIdle giving({.freedAtLeast = 1u << 20, .every = 0s});
  touchAndFree(8u << 20);
  base::RunLoop::main().runFor(1ms);
  const auto given = giving.givenBack();
  EXPECT_GE(given, 1u);
  for (int i = 0; i < 5; ++i) base::RunLoop::main().runFor(1ms);
  EXPECT_EQ(giving.givenBack(), given);
}

// What the next idle gives back is what was freed since the last give-back and is still resident,
// not what the allocator counts free: that keeps counting the pages given back, so a look at it
// would give back again, at the cost of a visit to every free block, whenever anything was
// allocated. Pages given back and used again come back resident, and go back once freed again.
TEST_F(MemoryTest, WhatIsGivenBackIsWhatWasFreedSinceTheLastGiveBack) {
  static std::vector<std::vector<char>> kept;
  const struct {
    const char* since;
    std::function<void()> act;
    bool givesBack;
  } cases[] = {
      {"a screen's worth of small blocks taken into use, a few let go",
       [] {
         for (int i = 0; i < 64; ++i) kept.emplace_back(std::size_t{2048}, 'k');
         kept.resize(48);
       },
       false},
      {"as much again taken from the pages given back, written and freed", [] { touchAndFree(8u << 20); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.since);
    base::memory::GiveBackWhenIdle giving({.freedAtLeast = 1u << 20, .every = 0s});
    touchAndFree(8u << 20);
    base::RunLoop::main().runFor(1ms);
    const auto given = giving.givenBack();
    ASSERT_GE(given, 1u);
    ASSERT_GE(::mallinfo2().fordblks, std::size_t{1} << 20) << "the allocator counts the pages given back as free";
    c.act();
    const auto held = residentAnonymous();
    base::RunLoop::main().runFor(1ms);
    EXPECT_EQ(giving.givenBack() > given, c.givesBack);
    if (c.givesBack) {
      EXPECT_LT(residentAnonymous() + (4u << 20), held);
    }
  }
}

// A give-back visits every free block the arenas keep, and a long session leaves them many: once
// they hold thousands, frees past the least that each leave as little to return are not each
// given back at the cost of a visit to them all.
TEST_F(MemoryTest, AGiveBackOverManyFreeBlocksWaitsForWhatIsWorthTheVisit) {
  base::memory::GiveBackWhenIdle giving({.freedAtLeast = 1u << 20, .every = 0s});
  touchAndFree(8u << 20);
  base::RunLoop::main().runFor(1ms);
  ASSERT_GE(giving.givenBack(), 1u);
  // Thousands of free blocks of a few pages, each kept apart from the next by the head of its
  // block, still in use.
  std::vector<void*> heads;
  for (int i = 0; i < 8000; ++i) heads.push_back(std::malloc(9 * 1024));
  for (auto& head : heads) head = std::realloc(head, 64);
  base::RunLoop::main().runFor(1ms);
  const auto given = giving.givenBack();
  for (int round = 0; round < 4; ++round) {
    touchAndFree(1280u << 10);
    base::RunLoop::main().runFor(1ms);
  }
  EXPECT_EQ(giving.givenBack(), given);
  for (void* head : heads) std::free(head);
}

// A period between looks holds however often the loop idles in it.
TEST_F(MemoryTest, TheAllocatorIsLookedAtOnceAPeriod) {
  base::memory::GiveBackWhenIdle giving({.freedAtLeast = 1u << 20, .every = 1h});
  touchAndFree(8u << 20);
  base::RunLoop::main().runFor(1ms);
  const auto given = giving.givenBack();
  touchAndFree(8u << 20);
  for (int i = 0; i < 5; ++i) base::RunLoop::main().runFor(1ms);
  EXPECT_EQ(giving.givenBack(), given);
}

}  // namespace
