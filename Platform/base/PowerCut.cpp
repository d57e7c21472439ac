#include "base/PowerCut.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>

#include "base/Paths.h"

namespace base::durable {

namespace {

namespace fs = std::filesystem;
using NodeId = std::uint64_t;

// Where the steps name open files and folders.
constexpr std::string_view kOpenFolders = "/proc/self/fd/";
// A file's bytes are kept, from sync to sync, as the blocks that changed.
constexpr std::size_t kBlock = 4096;

enum class Type { File, Folder, Link };

// A file, folder or link as the disk holds it: a file's bytes, a link's target, a folder's names.
struct Node {
  Type type = Type::File;
  std::string bytes;
  std::map<std::string, NodeId> names;
};

// What the disk holds: its nodes, the home among them.
struct Disk {
  std::map<NodeId, Node> nodes;
  NodeId home = 0;
};

// What a sync made last, at its step: a file's new size and the blocks that changed, or a folder's
// names; a node the disk did not know yet comes first, as it stood when it was met.
struct Change {
  int step = 0;
  NodeId node = 0;
  enum class What { Met, Bytes, Names } what = What::Bytes;
  Type type = Type::File;
  std::uint64_t size = 0;
  std::vector<std::pair<std::uint64_t, std::string>> blocks = {};
  std::string target = {};
  std::map<std::string, NodeId> names = {};
};

void apply(Disk& disk, const Change& change) {
  Node& node = disk.nodes[change.node];
  switch (change.what) {
    case Change::What::Met:
      node.type = change.type;
      node.bytes = change.target;
      break;
    case Change::What::Bytes:
      node.bytes.resize(change.size);
      for (const auto& [at, block] : change.blocks) node.bytes.replace(at, block.size(), block);
      break;
    case Change::What::Names:
      node.names = change.names;
      break;
  }
}

// Who a node of the disk is: its device and number, and its birth where the file system keeps
// one, so that a number given again to a new file is another node.
using Identity = std::tuple<std::uint64_t, std::uint64_t, std::int64_t, std::uint32_t>;

std::optional<Identity> identityOf(int dir, const char* name, int flags, mode_t* mode = nullptr) {
  struct statx st {};
  if (::statx(dir, name, flags | AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0)
    return std::nullopt;
  if (mode) *mode = st.stx_mode;
  const bool born = (st.stx_mask & STATX_BTIME) != 0;
  return Identity{(static_cast<std::uint64_t>(st.stx_dev_major) << 32) | st.stx_dev_minor, st.stx_ino,
                  born ? st.stx_btime.tv_sec : 0, born ? st.stx_btime.tv_nsec : 0};
}

// How a step's place is looked at: an open file or folder as what it is open on, a name under an
// open folder, or a path, as the name itself (never what a link there leads to).
int flagsFor(const fs::path& place) {
  const std::string named = place.string();
  const bool opened = named.starts_with(kOpenFolders) && named.find('/', kOpenFolders.size()) == std::string::npos;
  return opened ? 0 : AT_SYMLINK_NOFOLLOW;
}

std::optional<std::string> readAll(int fd) {
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

// The names in the open folder, "." and ".." aside.
std::vector<std::string> namesIn(int dir) {
  std::vector<std::string> names;
  const int listed = ::dup(dir);
  DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
  if (!listing) {
    if (listed >= 0) ::close(listed);
    return names;
  }
  ::rewinddir(listing);
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  return names;
}

std::string readLinkAt(int dir, const char* name) {
  char target[4096];
  const ssize_t n = ::readlinkat(dir, name, target, sizeof target);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

bool writeWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes the folder `node` of `disk` into the open folder `dir`; `on` holds the folders on the way
// (a folder met again inside itself is left empty there).
bool writeFolder(const Disk& disk, NodeId node, int dir, std::set<NodeId>& on) {
  const auto found = disk.nodes.find(node);
  if (found == disk.nodes.end()) return true;
  on.insert(node);
  bool written = true;
  for (const auto& [name, child] : found->second.names) {
    const auto it = disk.nodes.find(child);
    if (it == disk.nodes.end()) continue;
    const Node& entry = it->second;
    switch (entry.type) {
      case Type::Folder: {
        if (::mkdirat(dir, name.c_str(), 0700) != 0) {
          written = false;
          break;
        }
        const int sub = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) {
          written = false;
          break;
        }
        if (!on.contains(child)) written = writeFolder(disk, child, sub, on) && written;
        ::close(sub);
        break;
      }
      case Type::File: {
        const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        written = fd >= 0 && writeWhole(fd, entry.bytes) && written;
        if (fd >= 0) ::close(fd);
        break;
      }
      case Type::Link:
        written = ::symlinkat(entry.bytes.c_str(), dir, name.c_str()) == 0 && written;
        break;
    }
  }
  on.erase(node);
  return written;
}

// The destination is a folder of the pass's or a test's, never a home: what is written there is
// read by the next start and by nothing that must outlast a cut of its own.
bool writeDisk(const Disk& disk, const fs::path& destination) {
  std::error_code failed;
  fs::remove_all(destination, failed);
  if (failed && failed != std::errc::no_such_file_or_directory) {
    errno = failed.value();
    return false;
  }
  if (::mkdir(destination.c_str(), 0700) != 0) return false;
  const int dir = ::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  std::set<NodeId> on;
  const bool written = writeFolder(disk, disk.home, dir, on);
  const int failure = errno;
  ::close(dir);
  errno = written ? 0 : (failure != 0 ? failure : EIO);
  return written;
}

}  // namespace

struct PowerCut::Model {
  mutable std::mutex mutex;
  Disk initial;
  Disk now;
  std::vector<Change> changes;
  std::vector<Step> steps;
  std::map<Identity, NodeId> known;
  NodeId next = 1;
  // Paths where a step is about to make a file or folder: the node met there next is a new one.
  std::vector<fs::path> born;
  std::optional<Trigger> cut;
  fs::path cutTo;

  NodeId fresh(const Identity& identity) {
    const NodeId id = next++;
    known[identity] = id;
    return id;
  }

  // The node of the entry `name` of the open folder `dir` as the disk knows it, met now if it did
  // not know it (a file never synced holds nothing there; a folder, no name).
  NodeId nodeAt(int dir, const char* name, int flags, int step) {
    mode_t mode = 0;
    const auto identity = identityOf(dir, name, flags, &mode);
    if (!identity) return 0;
    if (const auto it = known.find(*identity); it != known.end() && now.nodes.contains(it->second)) return it->second;
    const NodeId id = fresh(*identity);
    Change met{step, id, Change::What::Met, S_ISDIR(mode) ? Type::Folder : S_ISLNK(mode) ? Type::Link : Type::File};
    if (met.type == Type::Link) met.target = readLinkAt(dir, name);
    record(std::move(met));
    return id;
  }

  void record(Change change) {
    apply(now, change);
    changes.push_back(std::move(change));
  }

  // The home as it stands, taken for the disk's.
  void take(int dir, NodeId node) {
    initial.nodes[node].type = Type::Folder;
    for (const auto& name : namesIn(dir)) {
      mode_t mode = 0;
      const auto identity = identityOf(dir, name.c_str(), AT_SYMLINK_NOFOLLOW, &mode);
      if (!identity) continue;
      const NodeId id = fresh(*identity);
      initial.nodes[node].names[name] = id;
      Node& entry = initial.nodes[id];
      if (S_ISDIR(mode)) {
        const int sub = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub >= 0) {
          take(sub, id);
          ::close(sub);
        }
      } else if (S_ISLNK(mode)) {
        entry.type = Type::Link;
        entry.bytes = readLinkAt(dir, name.c_str());
      } else if (S_ISREG(mode)) {
        const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          entry.bytes = readAll(fd).value_or("");
          ::close(fd);
        }
      }
    }
  }

  void meetBorn() {
    for (const auto& path : born)
      if (const auto identity = identityOf(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW)) known.erase(*identity);
    born.clear();
  }

  // A sync at step `step` of what `place` names: a file's bytes, or a folder's names, last now.
  void synced(const fs::path& place, int step) {
    meetBorn();
    const int flags = flagsFor(place);
    const int fd = ::open(place.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (flags ? O_NOFOLLOW : 0));
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
      syncedFolder(fd, step);
    else if (S_ISREG(st.st_mode))
      syncedFile(fd, step);
    ::close(fd);
  }

  void syncedFile(int fd, int step) {
    const NodeId id = nodeAt(fd, "", AT_EMPTY_PATH, step);
    auto bytes = readAll(fd);
    if (id == 0 || !bytes) return;
    const std::string& was = now.nodes[id].bytes;
    Change change{step, id, Change::What::Bytes};
    change.size = bytes->size();
    for (std::size_t at = 0; at < bytes->size(); at += kBlock) {
      const std::string_view block = std::string_view(*bytes).substr(at, kBlock);
      if (at >= was.size() || std::string_view(was).substr(at, kBlock) != block) change.blocks.emplace_back(at, block);
    }
    if (change.blocks.empty() && change.size == was.size()) return;
    record(std::move(change));
  }

  void syncedFolder(int dir, int step) {
    const NodeId id = nodeAt(dir, "", AT_EMPTY_PATH, step);
    if (id == 0) return;
    Change change{step, id, Change::What::Names};
    for (const auto& name : namesIn(dir))
      if (const NodeId entry = nodeAt(dir, name.c_str(), AT_SYMLINK_NOFOLLOW, step)) change.names[name] = entry;
    if (change.names == now.nodes[id].names) return;
    record(std::move(change));
  }

  // Where a step on `place` makes a file or a folder: nothing stands there yet.
  void making(const fs::path& place) {
    const int flags = flagsFor(place);
    if (identityOf(AT_FDCWD, place.c_str(), flags)) return;
    // Named under an open folder, it is kept by the folder's own path: the descriptor may close.
    std::error_code failed;
    const fs::path parent = fs::read_symlink(place.parent_path(), failed);
    born.push_back(failed ? place : parent / place.filename());
  }

  void told(const Step& step) {
    std::lock_guard lock(mutex);
    if (cut && cut->kind == step.kind && cut->file == step.file && cut->occurrence == step.occurrence) {
      writeDisk(now, cutTo);
      ::kill(::getpid(), SIGKILL);
      for (;;) ::pause();
    }
    Step kept = step;
    kept.place.clear();
    steps.push_back(std::move(kept));
    if (step.error != 0) return;
    switch (step.kind) {
      case Kind::Open:
      case Kind::MakeFolder:
        making(step.place);
        break;
      case Kind::Sync:
        synced(step.place, step.number);
        break;
      case Kind::Remove:
        // What goes may give its number to a file made later where no step sees it (SQLite's
        // shared index): that one is another node.
        if (const auto identity = identityOf(AT_FDCWD, step.place.c_str(), flagsFor(step.place))) known.erase(*identity);
        break;
      default:
        break;
    }
  }
};

PowerCut::PowerCut() : model_(std::make_shared<Model>()) {
  const fs::path home = paths::homeLocation();
  const int dir = ::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    if (const auto identity = identityOf(dir, "", AT_EMPTY_PATH)) {
      model_->initial.home = model_->fresh(*identity);
      model_->take(dir, model_->initial.home);
    }
    ::close(dir);
  }
  model_->now = model_->initial;
  auto model = model_;
  record([model](const Step& step) { model->told(step); });
}

PowerCut::~PowerCut() { record({}); }

std::vector<Step> PowerCut::steps() const {
  std::lock_guard lock(model_->mutex);
  return model_->steps;
}

std::vector<int> PowerCut::changes() const {
  std::lock_guard lock(model_->mutex);
  std::vector<int> out = {0};
  for (const auto& change : model_->changes)
    if (out.back() != change.step) out.push_back(change.step);
  return out;
}

bool PowerCut::writeHomeAfter(int number, const fs::path& destination) const {
  Disk disk;
  {
    std::lock_guard lock(model_->mutex);
    disk = model_->initial;
    for (const auto& change : model_->changes) {
      if (change.step > number) break;
      apply(disk, change);
    }
  }
  return writeDisk(disk, destination);
}

void PowerCut::cutAt(const Trigger& at, const fs::path& destination) {
  std::lock_guard lock(model_->mutex);
  model_->cut = at;
  model_->cutTo = destination;
}

}  // namespace base::durable
