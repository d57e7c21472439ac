#pragma once
// A queue of the kernel's notices of file changes (inotify), as its readers share it: the notices
// queued read in one pass, and how many children this process has made by fork() since it first
// asked, since a child shares its parent's queue and what one of them reads the other never sees
// (a reader that finds the count moved since it opened its queue is in a child and opens its own).

#include <sys/inotify.h>

#include <functional>

namespace base {

unsigned forksSoFar();

// Reads every notice queued on the open (non-blocking) queue `fd`, each given to `each` in order.
void readNotices(int fd, const std::function<void(const inotify_event& notice)>& each);

}  // namespace base
