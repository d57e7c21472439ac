// Loaded into the app by bench/HomeLifeBench (LD_PRELOAD): the processor time the app spends on
// its allocator's bookkeeping, its looks at what the arenas hold (mallinfo2) and its give-backs
// (malloc_trim), each call timed on its thread's clock around the C library's own. After each
// call the totals stand at the start of the file HOME_LIFE_GIVE_BACK_CLOCK names, as one line of
// fixed width: give-backs, their nanoseconds, looks, their nanoseconds.

#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<std::uint64_t> trims{0}, trimNanoseconds{0}, looks{0}, lookNanoseconds{0};

std::uint64_t threadNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<std::uint64_t>(t.tv_sec) * 1000000000u + static_cast<std::uint64_t>(t.tv_nsec);
}

void writeTotals() {
  static const int out = [] {
    const char* path = std::getenv("HOME_LIFE_GIVE_BACK_CLOCK");
    return path && *path ? ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0600) : -1;
  }();
  if (out < 0) return;
  char line[96];
  const int n = std::snprintf(line, sizeof line, "%020llu %020llu %020llu %020llu\n",
                              static_cast<unsigned long long>(trims.load()),
                              static_cast<unsigned long long>(trimNanoseconds.load()),
                              static_cast<unsigned long long>(looks.load()),
                              static_cast<unsigned long long>(lookNanoseconds.load()));
  if (n > 0) (void)!::pwrite(out, line, static_cast<std::size_t>(n), 0);
}

}  // namespace

extern "C" int malloc_trim(size_t pad) noexcept {
  static const auto real = reinterpret_cast<int (*)(size_t)>(::dlsym(RTLD_NEXT, "malloc_trim"));
  const std::uint64_t start = threadNanoseconds();
  const int given = real ? real(pad) : 0;
  trimNanoseconds += threadNanoseconds() - start;
  ++trims;
  writeTotals();
  return given;
}

extern "C" struct mallinfo2 mallinfo2() noexcept {
  static const auto real = reinterpret_cast<struct mallinfo2 (*)()>(::dlsym(RTLD_NEXT, "mallinfo2"));
  const std::uint64_t start = threadNanoseconds();
  struct mallinfo2 held {};
  if (real) held = real();
  lookNanoseconds += threadNanoseconds() - start;
  ++looks;
  writeTotals();
  return held;
}
