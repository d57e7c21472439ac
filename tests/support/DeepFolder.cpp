#include "support/DeepFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace testing_support {

namespace {

// Each folder on the way: long, but well inside what one name may be.
const std::string kStep(200, 'd');

// Removes what the open folder holds, each entry by its name in it, never by a whole path.
void emptyFolder(int dir) {
  const int listed = ::dup(dir);
  DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
  if (!listing) {
    if (listed >= 0) ::close(listed);
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (::unlinkat(dir, name.c_str(), 0) == 0) continue;
    const int sub = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) continue;
    emptyFolder(sub);
    ::close(sub);
    ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
  }
  ::closedir(listing);
}

}  // namespace

DeepFolder::DeepFolder(const std::filesystem::path& parent, std::size_t length) : parent_(parent), path_(parent) {
  int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (dir >= 0 && path_.native().size() < length) {
    ::mkdirat(dir, kStep.c_str(), 0700);
    const int next = ::openat(dir, kStep.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(dir);
    dir = next;
    path_ /= kStep;
  }
  if (dir >= 0) ::close(dir);
}

DeepFolder::~DeepFolder() {
  const int dir = ::open(parent_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  const int first = ::openat(dir, kStep.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (first >= 0) {
    emptyFolder(first);
    ::close(first);
    ::unlinkat(dir, kStep.c_str(), AT_REMOVEDIR);
  }
  ::close(dir);
}

}  // namespace testing_support
