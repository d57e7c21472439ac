#include "net/CacheFolder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include "base/CheckedNumber.h"
#include "base/FileStamp.h"
#include "base/Files.h"
#include "base/ReadLimits.h"
#include "net/Digest.h"

namespace net {

namespace {

// The first line of an index as this code writes it: a file that does not begin so is read from
// the folder instead, and written anew.
constexpr std::string_view kIndexHeader = "cache index 1\n";
// An entry's line says its size in bytes (written or used: the newest now), or that it went.
constexpr std::string_view kGone = "-";
// The lines an index may hold beyond one an entry before it is written anew: a few trims' worth,
// so that rewriting it is rare, and its size stays within twice its entries' lines.
constexpr std::size_t kSpareLines = 256;

std::string lineOf(const std::string& key, std::uint64_t size) { return key + ' ' + std::to_string(size) + '\n'; }
std::string goneLineOf(const std::string& key) { return key + ' ' + std::string(kGone) + '\n'; }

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

std::filesystem::path CacheFolder::indexFile() const {
  return folder_.parent_path() / (folder_.filename().string() + ".index");
}

void CacheFolder::load() {
  if (loaded_) return;
  loaded_ = true;
  bool whole = replayIndex();
  // The folder's names say which entries are there: one listing, and no call for a file the
  // index knows.
  struct Found {
    std::string key;
    std::uint64_t size;
    std::int64_t used;
  };
  std::vector<Found> unknown;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code itemEc;
    if (!isSha256Hex(name) || it->is_symlink(itemEc) || !it->is_regular_file(itemEc)) continue;
    if (auto known = entries_.find(name); known != entries_.end()) {
      known->second.listed = true;
      continue;
    }
    if (const auto stamp = base::files::stampOf(it->path()))
      unknown.push_back({std::move(name), stamp->size, stamp->modifiedNs});
  }
  for (auto key = order_.begin(); key != order_.end();) {
    auto entry = entries_.find(*key);
    if (entry->second.listed) {
      entry->second.listed = false;
      ++key;
      continue;
    }
    usage_ -= entry->second.size;
    entries_.erase(entry);
    key = order_.erase(key);
    whole = false;
  }
  // Files the index does not know were used before every entry it knows, in the order of their
  // times.
  std::sort(unknown.begin(), unknown.end(), [](const Found& a, const Found& b) { return a.used < b.used; });
  const auto known = order_.begin();
  for (auto& found : unknown) {
    const auto at = order_.insert(known, found.key);
    entries_.emplace(std::move(found.key), Entry{found.size, at});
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
  while (!rest.empty()) {
    // A line an ended process cut short, or not of this making, ends what the index says.
    const auto end = rest.find('\n');
    const auto space = rest.substr(0, end).find(' ');
    if (end == std::string_view::npos || space == std::string_view::npos) return false;
    const std::string key(rest.substr(0, space));
    const std::string_view said = rest.substr(space + 1, end - space - 1);
    rest.remove_prefix(end + 1);
    if (!isSha256Hex(key)) return false;
    ++indexLines_;
    if (said == kGone) {
      drop(key);
      continue;
    }
    const auto size = base::checkedNumber<std::uint64_t>(said);
    if (!size) return false;
    use(key, *size);
  }
  indexed_ = true;
  return true;
}

void CacheFolder::use(const std::string& key, std::uint64_t size) {
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    order_.push_back(key);
    entries_.emplace(key, Entry{size, std::prev(order_.end())});
  } else {
    usage_ -= found->second.size;
    found->second.size = size;
    order_.splice(order_.end(), order_, found->second.order);
  }
  usage_ += size;
}

void CacheFolder::drop(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  usage_ -= it->second.size;
  order_.erase(it->second.order);
  entries_.erase(it);
}

std::optional<std::string> CacheFolder::read(const std::string& key) {
  load();
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  auto bytes = base::files::read(folder_ / key);
  if (!bytes) {
    std::string lines;
    forget(key, lines);
    note(lines);
    return std::nullopt;
  }
  use(key, bytes->size());
  note(lineOf(key, bytes->size()));
  return bytes;
}

bool CacheFolder::write(const std::string& key, std::string_view bytes) {
  // A folder removed whole by another hand (a memory warning's) holds none of what the index
  // names: it is read again.
  if (loaded_ && !base::files::isDirectory(folder_)) {
    order_.clear();
    entries_.clear();
    usage_ = 0;
    loaded_ = false;
  }
  load();
  std::string lines;
  forget(key, lines);
  bool written = false;
  if (bytes.size() <= capacity_) {
    if (usage_ + bytes.size() > capacity_) trimTo(trimmedTo_ > bytes.size() ? trimmedTo_ - bytes.size() : 0, lines);
    written = base::files::writeAtomically(folder_ / key, bytes);
  }
  if (written) {
    use(key, bytes.size());
    lines += lineOf(key, bytes.size());
  }
  note(lines);
  return written;
}

void CacheFolder::trimTo(std::uint64_t bytes, std::string& lines) {
  while (usage_ > bytes && !order_.empty()) forget(order_.front(), lines);
}

void CacheFolder::forget(const std::string& key, std::string& lines) {
  if (!entries_.contains(key)) return;
  base::files::removeFileInHome(folder_ / key);
  drop(key);
  lines += goneLineOf(key);
}

void CacheFolder::note(const std::string& lines) {
  if (lines.empty()) return;
  const auto added = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n'));
  if (!indexed_ || indexLines_ + added > 2 * entries_.size() + kSpareLines) {
    rewriteIndex();
    return;
  }
  const int fd = base::files::openInHome(indexFile(), true);
  // An index that missed lines is read from the folder at the next start, and written anew.
  indexed_ = fd >= 0 && appendAll(fd, lines);
  if (fd >= 0) ::close(fd);
  indexLines_ += added;
}

bool CacheFolder::rewriteIndex() {
  std::string text(kIndexHeader);
  for (const auto& key : order_) text += lineOf(key, entries_.at(key).size);
  indexed_ = base::files::writeAtomically(indexFile(), text);
  indexLines_ = entries_.size();
  return indexed_;
}

void CacheFolder::remove(const std::string& key) {
  load();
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
  const bool emptied = base::files::remove(folder_);
  const bool unindexed = base::files::removeFileInHome(indexFile());
  base::files::createDirectories(folder_);
  order_.clear();
  entries_.clear();
  usage_ = 0;
  loaded_ = false;
  indexed_ = false;
  indexLines_ = 0;
  return emptied && unindexed;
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
  return entries_.contains(key);
}

std::uint64_t CacheFolder::usage() {
  load();
  return usage_;
}

}  // namespace net
