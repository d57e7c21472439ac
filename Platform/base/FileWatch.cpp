#include "base/FileWatch.h"

#include "base/NoticeQueue.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <cerrno>

namespace base {

namespace {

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
  for (const auto& path : paths)
    if (!blind_ && !path.empty() && !watchPath(path, 0)) blind_ = true;
}

bool FileWatch::watchName(const std::filesystem::path& folder, const std::string& name) {
  const int descriptor = ::inotify_add_watch(fd_, folder.c_str(), kFolderNotices);
  if (descriptor < 0) return false;
  Watched& holder = watched_[descriptor];
  holder.folder = true;
  holder.names.push_back(name);
  return true;
}

bool FileWatch::watchPath(const std::filesystem::path& path, int links) {
  // As the kernel gives up on a chain of links.
  constexpr int kMostLinks = 40;
  std::error_code failed;
  const std::filesystem::path whole = std::filesystem::absolute(path, failed);
  if (failed || links > kMostLinks) return false;
  std::filesystem::path reached = whole.root_path();
  const std::filesystem::path parts = whole.relative_path();
  for (auto part = parts.begin(); part != parts.end(); ++part) {
    if (part->empty() || *part == ".") continue;
    if (*part == "..") {
      reached = reached.parent_path();
      continue;
    }
    const std::filesystem::path next = reached / *part;
    struct stat info {};
    if (::lstat(next.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      reached = next;
      continue;
    }
    // A link pointed elsewhere is told by the folder that holds it; the way on is its target's.
    if (!watchName(reached, part->string())) return false;
    const std::filesystem::path target = std::filesystem::read_symlink(next, failed);
    if (failed) return false;
    std::filesystem::path rest = target.is_absolute() ? target : reached / target;
    for (auto after = std::next(part); after != parts.end(); ++after) rest /= *after;
    return watchPath(rest, links + 1);
  }
  const std::string name = reached.filename().string();
  if (name.empty() || !watchName(reached.parent_path(), name)) return false;
  // A file that is not there yet is told by its folder when it comes.
  const int itself = ::inotify_add_watch(fd_, reached.c_str(), kFileNotices);
  if (itself >= 0) {
    watched_[itself].folder = false;
    return true;
  }
  return errno == ENOENT;
}

bool FileWatch::drain() {
  bool told = false;
  readNotices(fd_, [&](const inotify_event& notice) {
    if (notice.mask & IN_Q_OVERFLOW) {
      told = true;
      return;
    }
    const auto found = watched_.find(notice.wd);
    if (found == watched_.end()) return;
    const Watched& what = found->second;
    // A folder's notice of another name in it is not of a watched file.
    if (what.folder && notice.len > 0 &&
        std::find(what.names.begin(), what.names.end(), std::string(notice.name)) == what.names.end())
      return;
    told = true;
  });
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
