#pragma once
// Whether some files may have changed since they were last looked at, told by the kernel's
// notices (inotify) instead of asked of each file: a reader that keeps what it decoded of a
// file looks at the file again only after a notice. Each file is watched itself (written,
// truncated, its mode or times set, moved or removed) and through the folder that holds its
// name (a file made there, replaced by a rename, moved away or removed); a link on the way to
// it (the file's own name, or a folder of its path) through the folder that holds the link, so
// a link pointed elsewhere is told too. The kernel queues a notice before the call that changed
// the file returns, in any process, so a change made just before a question is always told.
// Where no notice can be had (no watch left to take, a folder of the path not there) every
// question answers yes, and so does the first one in the child of a fork, which watches anew.
// A folder further up the path that is itself moved or replaced goes unseen.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace base {

class FileWatch {
 public:
  FileWatch() = default;
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Watches the files at `paths` from now on, in place of those watched before; an empty path
  // is no file.
  void watch(const std::vector<std::filesystem::path>& paths);
  // Whether a watched file may have changed since the last watch(): a notice of it came, or it
  // could not be watched. Before any watch(), yes.
  bool mayHaveChanged();

 private:
  // What a watch descriptor stands for: a file, or the folder holding the name `name`.
  struct Watched {
    bool folder = false;
    std::vector<std::string> names;
  };
  void open();
  void close();
  // Watches the folder `folder` for notices of the name `name` in it; whether it could.
  bool watchName(const std::filesystem::path& folder, const std::string& name);
  // Watches the file at `path`, reached through `links` links so far; whether it could.
  bool watchPath(const std::filesystem::path& path, int links);
  // Reads the queued notices; whether one of them tells of a watched file.
  bool drain();

  int fd_ = -1;
  unsigned forks_ = 0;  // the forks counted when fd_ was opened
  bool armed_ = false;
  bool blind_ = true;
  bool changed_ = false;
  std::map<int, Watched> watched_;
};

}  // namespace base
