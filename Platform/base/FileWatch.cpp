#include "base/FileWatch.h"

#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>

namespace base {

namespace {

// The forks this process made children by: a child shares its parent's notice queue, and what
// one of them reads the other never sees.
std::atomic<unsigned> forks{0};

unsigned forksSoFar() {
  static std::once_flag counting;
  std::call_once(counting, [] { ::pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1); }); });
  return forks.load();
}

bool isLink(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

constexpr std::uint32_t kFileNotices = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF |
                                       IN_DONT_FOLLOW;
constexpr std::uint32_t kFolderNotices = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ATTRIB |
                                         IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR;

}  // namespace

FileWatch::~FileWatch() { close(); }

void FileWatch::open() {
  forks_ = forksSoFar();
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

void FileWatch::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  watched_.clear();
  armed_ = false;
}

void FileWatch::watch(const std::vector<std::filesystem::path>& paths) {
  if (fd_ >= 0 && forks_ != forksSoFar()) close();
  if (fd_ < 0) open();
  for (const auto& [descriptor, what] : watched_) ::inotify_rm_watch(fd_, descriptor);
  watched_.clear();
  // What was queued before belongs to the watches just ended.
  if (fd_ >= 0) drain();
  armed_ = true;
  changed_ = false;
  blind_ = fd_ < 0;
  if (blind_) return;
  for (const auto& path : paths) {
    if (path.empty()) continue;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string name = path.filename().string();
    // A link may be pointed elsewhere, or its target replaced, with no notice here.
    if (name.empty() || name == "." || name == ".." || isLink(path) || isLink(folder)) {
      blind_ = true;
      continue;
    }
    const int inFolder = ::inotify_add_watch(fd_, folder.c_str(), kFolderNotices);
    if (inFolder < 0) {
      blind_ = true;
      continue;
    }
    Watched& holder = watched_[inFolder];
    holder.folder = true;
    holder.names.push_back(name);
    // A file that is not there yet is told by its folder when it comes.
    const int itself = ::inotify_add_watch(fd_, path.c_str(), kFileNotices);
    if (itself >= 0)
      watched_[itself].folder = false;
    else if (errno != ENOENT)
      blind_ = true;
  }
}

bool FileWatch::drain() {
  bool told = false;
  alignas(inotify_event) char buffer[8192];
  for (;;) {
    const ssize_t read = ::read(fd_, buffer, sizeof buffer);
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) break;
    for (ssize_t at = 0; at < read;) {
      const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
      if (notice->mask & IN_Q_OVERFLOW) {
        told = true;
        continue;
      }
      const auto found = watched_.find(notice->wd);
      if (found == watched_.end()) continue;
      const Watched& what = found->second;
      // A folder's notice of another name in it is not of a watched file.
      if (what.folder && notice->len > 0 &&
          std::find(what.names.begin(), what.names.end(), std::string(notice->name)) == what.names.end())
        continue;
      told = true;
    }
  }
  return told;
}

bool FileWatch::mayHaveChanged() {
  if (!armed_ || fd_ < 0) return true;
  if (forks_ != forksSoFar()) {
    close();
    return true;
  }
  if (drain()) changed_ = true;
  return changed_ || blind_;
}

}  // namespace base
