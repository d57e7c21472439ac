#pragma once
// Work that must grow linearly with its input is checked by what it costs at n and at 8n in
// the same test, in the CPU time of the calling thread: other work on a loaded machine
// stretches the time on the wall, not this, and no absolute figure is held (those belong
// to bench/).

#include <time.h>

#include <functional>

namespace testing_support {

// Eight times the input costs about 8 times as much when the work is linear in it, up to 20
// times where the larger input outgrows the processor's caches (a table of 200,000 keys
// does), and 64 times or more when it is quadratic.
inline constexpr double kMostGrowthForEightTimesLinear = 32;

// The CPU time, in seconds, that `work` takes on the calling thread.
inline double threadCpuSecondsOf(const std::function<void()>& work) {
  auto now = [] {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
  };
  const double start = now();
  work();
  return now() - start;
}

}  // namespace testing_support
