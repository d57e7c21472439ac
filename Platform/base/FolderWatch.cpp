#include "base/FolderWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "base/NoticeQueue.h"

namespace base {

namespace {

// A name made, removed, moved in or out, or a file of it written (not merely closed after it was
// opened for writing, as every database connection's file is); the folder itself moved or gone.
constexpr std::uint32_t kNotices =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR;
// What leaves the watch of a folder telling nothing more: the folder moved, removed, or unmounted.
constexpr std::uint32_t kWatchEnds = IN_MOVE_SELF | IN_DELETE_SELF | IN_IGNORED | IN_UNMOUNT;

}  // namespace

FolderWatch::~FolderWatch() { close(); }

void FolderWatch::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  folderOf_.clear();
}

bool FolderWatch::watch(const std::vector<std::filesystem::path>& folders) {
  // A fresh queue: what was queued before belongs to the watches just ended, and a child of a
  // fork must not read its parent's.
  close();
  folders_ = folders;
  forks_ = forksSoFar();
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  blind_ = fd_ < 0;
  for (std::size_t index = 0; !blind_ && index < folders.size(); ++index) {
    const int descriptor = ::inotify_add_watch(fd_, folders[index].c_str(), kNotices);
    if (descriptor < 0)
      blind_ = true;
    else
      folderOf_[descriptor] = index;
  }
  if (blind_) close();
  return !blind_;
}

FolderWatch::Changes FolderWatch::take() {
  Changes changes;
  if (blind_ || fd_ < 0 || forks_ != forksSoFar()) {
    // A child of a fork watches nothing of its own until it watches anew; its parent's queue
    // stays its parent's.
    if (forks_ != forksSoFar()) {
      fd_ = -1;
      folderOf_.clear();
    }
    blind_ = true;
    changes.watched = false;
    changes.complete = false;
    return changes;
  }
  readNotices(fd_, [&](const inotify_event& notice) {
    const auto folder = folderOf_.find(notice.wd);
    if ((notice.mask & IN_Q_OVERFLOW) || (notice.mask & kWatchEnds) || folder == folderOf_.end()) {
      changes.complete = false;
      return;
    }
    if (notice.len == 0) return;
    std::pair<std::size_t, std::string> name{folder->second, std::string(notice.name)};
    if (std::find(changes.names.begin(), changes.names.end(), name) == changes.names.end())
      changes.names.push_back(std::move(name));
  });
  // A watch that ended tells nothing more: every later answer is incomplete until it watches anew.
  if (!changes.complete) blind_ = true;
  return changes;
}

}  // namespace base
