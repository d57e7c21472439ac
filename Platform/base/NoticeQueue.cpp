/*
 * Counts forks through a handler that runs in each new child, and drains an inotify descriptor
 * into a callback.
 */
#include "base/NoticeQueue.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace base {

namespace {

std::atomic<unsigned> forks{0};

}  // namespace

unsigned forksSoFar() {
  static std::once_flag counting;
  std::call_once(counting, [] { ::pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1); }); });
  return forks.load();
}

void readNotices(int fd, const std::function<void(const inotify_event& notice)>& each) {
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t read = ::read(fd, buffer, sizeof buffer);
    if (read < 0 && errno == EINTR) continue;
    // An empty non-blocking queue fails with EAGAIN, which ends the pass.
    if (read <= 0) return;
    for (ssize_t at = 0; at < read;) {
      const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
      // The length counts the name's padding too: with len 16 the next notice starts 32 bytes on.
      at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
      each(*notice);
    }
  }
}

}  // namespace base
