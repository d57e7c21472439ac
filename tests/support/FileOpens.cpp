/*
 * Counts file opens through one non-blocking inotify descriptor: the constructor adds a watch for
 * each path, and take() drains the events queued since.
 */
#include "support/FileOpens.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace testing_support {

FileOpens::FileOpens(const std::vector<std::filesystem::path>& files)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), watching_(fd_ >= 0) {
  for (const auto& file : files)
    if (watching_ && ::inotify_add_watch(fd_, file.c_str(), IN_OPEN) < 0) watching_ = false;
}

FileOpens::~FileOpens() {
  if (fd_ >= 0) ::close(fd_);
}

int FileOpens::take() {
  int opens = 0;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // With nothing left in the queue the read fails with EAGAIN, which ends the drain.
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->mask & IN_OPEN) ++opens;
      // Events vary in length: len counts the name bytes after the fixed header.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return opens;
}

}  // namespace testing_support
