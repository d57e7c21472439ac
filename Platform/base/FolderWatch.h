#pragma once
// Which names of some folders changed, told by the kernel's notices (inotify) instead of found by
// listing the folders: a name made, removed, moved in or out, or a file of that name written. A
// reader that keeps what it learnt of a folder's files reads again only the names told. What it
// cannot tell makes the answer incomplete, and then anything in the folders may have changed: no
// watch to be had, a notice queue that overflowed, a folder itself moved or removed, and the first
// answer in the child of a fork (which shares its parent's queue and watches anew). A folder
// further up the path that is moved or replaced goes unseen. A file's rights set are not told; the
// time of its content set is, as the kernel tells it as a write.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace base {

class FolderWatch {
 public:
  FolderWatch() = default;
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Watches the folders at `folders` from now on, in place of those watched before; whether each
  // one is (a folder not there is not).
  bool watch(const std::vector<std::filesystem::path>& folders);
  // What watch() was last given.
  const std::vector<std::filesystem::path>& folders() const { return folders_; }

  struct Changes {
    // Whether this process watches the folders at all: not before watch(), nor where it could not
    // watch them, nor in a child of a fork until it watches anew. Nothing is told then.
    bool watched = true;
    // Every change since the last take() is among `names`; when not, anything may have changed.
    bool complete = true;
    // Each name told, by the index of its folder in watch()'s list, once.
    std::vector<std::pair<std::size_t, std::string>> names;
  };
  // The changes told since the last take() (or watch()).
  Changes take();

 private:
  void close();

  int fd_ = -1;
  unsigned forks_ = 0;  // the forks counted when fd_ was opened
  bool blind_ = true;  // nothing is watched: never, not to be had, or a watch ended
  std::vector<std::filesystem::path> folders_;
  std::map<int, std::size_t> folderOf_;  // by watch descriptor
};

}  // namespace base
