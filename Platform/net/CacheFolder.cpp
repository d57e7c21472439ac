#include "net/CacheFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <system_error>
#include <vector>

#include "base/CheckedNumber.h"
#include "base/Files.h"
#include "base/FirstFailure.h"
#include "base/Storage.h"
#include "base/ReadLimits.h"
#include "net/Digest.h"

namespace net {

namespace {

// The first line of an index as this code writes it: a file that does not begin so is read from
// the folder instead, and written anew.
constexpr std::string_view kIndexHeader = "cache index 1\n";
// An entry's line says its size in bytes (written or used: the newest now), or that it went.
constexpr std::string_view kGone = "-";
// A key: a SHA-256 in hex.
constexpr std::size_t kKeyLength = 64;
// The lines an index may hold beyond one an entry before it is written anew: a few trims' worth,
// so that rewriting it is rare, and its size stays within twice its entries' lines.
constexpr std::size_t kSpareLines = 256;

std::string lineOf(std::string_view key, std::uint64_t size) {
  return std::string(key) + ' ' + std::to_string(size) + '\n';
}
std::string goneLineOf(std::string_view key) { return std::string(key) + ' ' + std::string(kGone) + '\n'; }

// Appends `text` to the file open at `fd`; whether all of it went.
bool appendAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

CacheFolder::CacheFolder(std::filesystem::path folder, std::uint64_t capacity, std::uint64_t trimmedTo)
    : folder_(std::move(folder)), capacity_(capacity), trimmedTo_(std::min(trimmedTo, capacity)) {
  if (!folder_.has_filename()) folder_ = folder_.parent_path();
  base::files::createDirectories(folder_);
}

CacheFolder::~CacheFolder() { closeFiles(); }

void CacheFolder::closeFiles() {
  if (folderFd_ >= 0) ::close(folderFd_);
  if (indexFd_ >= 0) ::close(indexFd_);
  folderFd_ = indexFd_ = -1;
}

int CacheFolder::openFolder() {
  if (folderFd_ < 0) folderFd_ = base::files::openFolderForWrites(folder_);
  return folderFd_;
}

std::filesystem::path CacheFolder::indexFile() const {
  return folder_.parent_path() / (folder_.filename().string() + ".index");
}

void CacheFolder::replay() {
  if (replayed_) return;
  replayed_ = true;
  replayedWhole_ = replayIndex();
}

void CacheFolder::load() {
  if (loaded_) return;
  replay();
  loaded_ = true;
  bool whole = replayedWhole_;
  // The folder's names say which entries are there: one listing, and no call for a file the
  // index knows.
  struct Found {
    std::string key;
    std::uint64_t size;
    std::int64_t used;
  };
  std::vector<Found> unknown;
  if (DIR* listing = ::opendir(folder_.c_str())) {
    while (const dirent* item = ::readdir(listing)) {
      const std::string_view name(item->d_name);
      // A link or a folder is no entry; where the file system does not say, the file is asked.
      if (!isSha256Hex(name) || (item->d_type != DT_REG && item->d_type != DT_UNKNOWN)) continue;
      Node* known = find(name);
      if (known && item->d_type == DT_REG) {
        known->second.listed = true;
        continue;
      }
      struct stat info {};
      if (::fstatat(::dirfd(listing), item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        continue;
      if (known) {
        known->second.listed = true;
        continue;
      }
      // An empty file is no entry: what a power cut leaves of one whose bytes it took.
      if (info.st_size == 0) {
        base::files::removeFileAt(::dirfd(listing), std::string(name));
        continue;
      }
      unknown.push_back({std::string(name), static_cast<std::uint64_t>(info.st_size),
                         static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec});
    }
    ::closedir(listing);
  }
  for (Node* node = oldest_; node;) {
    Node* next = node->second.newer;
    if (node->second.listed) {
      node->second.listed = false;
    } else {
      drop(*node);
      whole = false;
    }
    node = next;
  }
  // Files the index does not know were used before every entry it knows, in the order of their
  // times: the newest of them goes in first, before all.
  std::sort(unknown.begin(), unknown.end(), [](const Found& a, const Found& b) { return a.used > b.used; });
  for (const Found& found : unknown) {
    Key key;
    std::copy(found.key.begin(), found.key.end(), key.begin());
    Node& node = *entries_.emplace(key, Entry{found.size}).first;
    linkOldest(node);
    usage_ += found.size;
    whole = false;
  }
  if (!whole) rewriteIndex();
}

bool CacheFolder::replayIndex() {
  indexLines_ = 0;
  indexed_ = false;
  const auto bytes = base::files::read(indexFile(), base::files::SizeCap::Record);
  if (!bytes || !std::string_view(*bytes).starts_with(kIndexHeader)) return false;
  std::string_view rest = std::string_view(*bytes).substr(kIndexHeader.size());
  entries_.reserve(rest.size() / (kKeyLength + 3));
  while (!rest.empty()) {
    // A line an ended process cut short, or not of this making, ends what the index says.
    const auto end = rest.find('\n');
    const auto space = rest.substr(0, end).find(' ');
    if (end == std::string_view::npos || space == std::string_view::npos) return false;
    const std::string_view key = rest.substr(0, space);
    const std::string_view said = rest.substr(space + 1, end - space - 1);
    rest.remove_prefix(end + 1);
    if (!isSha256Hex(key)) return false;
    ++indexLines_;
    if (said == kGone) {
      if (Node* node = find(key)) drop(*node);
      continue;
    }
    const auto size = base::checkedNumber<std::uint64_t>(said);
    if (!size) return false;
    use(key, *size);
  }
  indexed_ = true;
  return true;
}

CacheFolder::Node* CacheFolder::find(std::string_view key) {
  if (key.size() != kKeyLength) return nullptr;
  Key wanted;
  std::copy(key.begin(), key.end(), wanted.begin());
  const auto found = entries_.find(wanted);
  return found == entries_.end() ? nullptr : &*found;
}

void CacheFolder::unlink(Node& node) {
  Entry& entry = node.second;
  (entry.older ? entry.older->second.newer : oldest_) = entry.newer;
  (entry.newer ? entry.newer->second.older : newest_) = entry.older;
  entry.older = entry.newer = nullptr;
}

void CacheFolder::linkNewest(Node& node) {
  node.second.older = newest_;
  node.second.newer = nullptr;
  (newest_ ? newest_->second.newer : oldest_) = &node;
  newest_ = &node;
}

void CacheFolder::linkOldest(Node& node) {
  node.second.newer = oldest_;
  node.second.older = nullptr;
  (oldest_ ? oldest_->second.older : newest_) = &node;
  oldest_ = &node;
}

void CacheFolder::use(std::string_view key, std::uint64_t size) {
  Key stored;
  std::copy(key.begin(), key.end(), stored.begin());
  const auto [at, added] = entries_.try_emplace(stored);
  Node& node = *at;
  if (added) {
    linkNewest(node);
  } else {
    usage_ -= node.second.size;
    unlink(node);
    linkNewest(node);
  }
  node.second.size = size;
  usage_ += size;
}

void CacheFolder::drop(Node& node) {
  usage_ -= node.second.size;
  unlink(node);
  const Key key = node.first;
  entries_.erase(key);
}

void CacheFolder::clear() {
  entries_.clear();
  oldest_ = newest_ = nullptr;
  usage_ = 0;
  loaded_ = false;
  replayed_ = false;
}

std::optional<std::string> CacheFolder::read(const std::string& key) {
  if (!isSha256Hex(key)) return std::nullopt;
  // Until a write, a trim or a count needs the folder listed, a read costs the index (read
  // whole, once) and the entry's own file.
  replay();
  const Node* known = find(key);
  if (!known && loaded_) return std::nullopt;
  auto bytes = base::files::read(folder_ / key);
  // Nothing of an entry is synced: a power cut may leave it shorter, longer or empty, which the
  // size its index keeps tells; one the index does not know (its line lost with the cut, or put
  // there by another hand) is taken at its size, but never empty.
  const std::uint64_t size = bytes ? bytes->size() : 0;
  const bool whole = bytes && (known ? size == known->second.size : size > 0);
  std::string lines;
  if (whole) {
    use(key, size);
    lines = lineOf(key, size);
  } else if (known) {
    forget(key, lines);
  } else if (base::files::standsAsFile(folder_ / key)) {
    base::files::removeFileInHome(folder_ / key);
    lines = goneLineOf(key);
  }
  note(lines);
  return whole ? bytes : std::nullopt;
}

bool CacheFolder::write(const std::string& key, std::string_view bytes) {
  int failure = ENOENT;
  for (int attempt = 0; attempt < 2 && failure == ENOENT; ++attempt) {
    // A folder removed whole by another hand (a memory warning's) holds none of what the index
    // names: it is read again, from what stands.
    if (attempt > 0) {
      closeFiles();
      clear();
    }
    load();
    std::string lines;
    forget(key, lines);
    failure = EINVAL;
    if (isSha256Hex(key) && bytes.size() <= capacity_) {
      if (usage_ + bytes.size() > capacity_) trimTo(trimmedTo_ > bytes.size() ? trimmedTo_ - bytes.size() : 0, lines);
      failure = writeEntry(key, bytes);
    }
    if (failure == 0) {
      use(key, bytes.size());
      lines += lineOf(key, bytes.size());
    }
    note(lines);
  }
  return failure == 0;
}

int CacheFolder::writeEntry(const std::string& key, std::string_view bytes) {
  const int folder = openFolder();
  if (folder < 0) return errno;
  // Nothing of it is synced: an entry a power cut takes back, or leaves other than it was, is
  // fetched again.
  base::files::PendingFile pending(folder, folder_ / key);
  if (pending.file() && (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), pending.file()) == bytes.size()) &&
      pending.commit(base::files::Outlasts::Process))
    return 0;
  return errno != 0 ? errno : EIO;
}

void CacheFolder::trimTo(std::uint64_t bytes, std::string& lines) {
  while (usage_ > bytes && oldest_) forget(std::string_view(oldest_->first.data(), kKeyLength), lines);
}

void CacheFolder::forget(std::string_view key, std::string& lines) {
  Node* node = find(key);
  if (!node) return;
  const std::string name(key);
  if (const int folder = openFolder(); folder >= 0) base::files::removeFileAt(folder, name);
  lines += goneLineOf(name);
  drop(*node);
}

void CacheFolder::note(const std::string& lines) {
  if (lines.empty()) return;
  const auto added = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n'));
  if (loaded_ && (!indexed_ || indexLines_ + added > 2 * entries_.size() + kSpareLines)) {
    rewriteIndex();
    return;
  }
  bool begun = indexFd_ >= 0;
  if (!begun) {
    indexFd_ = base::files::openInHome(indexFile(), true);
    // One begun here, before the index was read (a read's use), begins as every index does: the
    // entries it does not name yet are older than the ones it does. An index that missed lines is
    // read from the folder at the next start, and written anew.
    begun = indexFd_ >= 0 && (loaded_ || ::lseek(indexFd_, 0, SEEK_END) != 0 || appendAll(indexFd_, kIndexHeader));
    if (!begun && indexFd_ >= 0) ::close(indexFd_);
    if (!begun) indexFd_ = -1;
  }
  // On a full phone its lines find no room, as every write's.
  const bool appended = begun && (!base::storage::isFull() || base::storage::refuse()) && appendAll(indexFd_, lines);
  indexed_ = indexed_ && appended;
  indexLines_ += added;
}

bool CacheFolder::rewriteIndex() {
  std::string text(kIndexHeader);
  text.reserve(kIndexHeader.size() + entries_.size() * (kKeyLength + 12));
  for (const Node* node = oldest_; node; node = node->second.newer)
    text += lineOf(std::string(node->first.data(), kKeyLength), node->second.size);
  // An index a power cut takes back, or leaves cut short, is read from the folder at the next start.
  // The file kept open to append to is the one this replaces.
  if (indexFd_ >= 0) ::close(indexFd_);
  indexFd_ = -1;
  indexed_ = base::files::writeAtomically(indexFile(), text, base::files::kPrivateFile,
                                          base::files::Outlasts::Process);
  indexLines_ = entries_.size();
  return indexed_;
}

void CacheFolder::remove(const std::string& key) {
  if (!loaded_) {
    base::files::removeFileInHome(folder_ / key);
    if (Node* node = find(key)) drop(*node);
    return note(goneLineOf(key));
  }
  std::string lines;
  forget(key, lines);
  note(lines);
}

void CacheFolder::removeAll() {
  load();
  std::string lines;
  trimTo(0, lines);
  note(lines);
}

bool CacheFolder::removeFolder() {
  closeFiles();
  base::FirstFailure emptied;
  emptied.note(base::files::remove(folder_));
  emptied.note(base::files::removeFileInHome(indexFile()));
  base::files::createDirectories(folder_);
  clear();
  replayed_ = true;
  replayedWhole_ = false;
  indexed_ = false;
  indexLines_ = 0;
  return emptied.answer();
}

void CacheFolder::setCapacity(std::uint64_t capacity, std::uint64_t trimmedTo) {
  capacity_ = capacity;
  trimmedTo_ = std::min(trimmedTo, capacity);
  load();
  std::string lines;
  if (usage_ > capacity_) trimTo(trimmedTo_, lines);
  note(lines);
}

bool CacheFolder::contains(const std::string& key) {
  load();
  return find(key) != nullptr;
}

std::uint64_t CacheFolder::usage() {
  load();
  return usage_;
}

}  // namespace net
