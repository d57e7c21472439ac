#include "net/CacheFolder.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "base/Files.h"
#include "base/FirstFailure.h"
#include "net/Digest.h"

namespace net {

CacheFolder::CacheFolder(std::filesystem::path folder, std::uint64_t capacity, std::uint64_t trimmedTo)
    : folder_(std::move(folder)), capacity_(capacity), trimmedTo_(std::min(trimmedTo, capacity)) {
  base::files::createDirectories(folder_);
}

void CacheFolder::load() {
  if (loaded_) return;
  loaded_ = true;
  struct Found {
    std::string key;
    std::uint64_t size;
    std::filesystem::file_time_type used;
  };
  std::vector<Found> found;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(folder_, ec)) {
    std::string name = item.path().filename().string();
    std::error_code itemEc;
    if (!item.is_regular_file(itemEc) || !isSha256Hex(name)) continue;
    const auto size = item.file_size(itemEc);
    const auto used = item.last_write_time(itemEc);
    if (!itemEc) found.push_back({std::move(name), size, used});
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.used < b.used; });
  for (auto& entry : found) {
    order_.push_back(entry.key);
    entries_[entry.key] = Entry{entry.size, std::prev(order_.end())};
    usage_ += entry.size;
  }
}

std::optional<std::string> CacheFolder::read(const std::string& key) {
  load();
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  const auto path = folder_ / key;
  auto bytes = base::files::read(path);
  if (!bytes) {
    forget(key);
    return std::nullopt;
  }
  order_.splice(order_.end(), order_, it->second.order);
  base::files::markUsed(path);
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
  forget(key);
  if (bytes.size() > capacity_) return false;
  if (usage_ + bytes.size() > capacity_) trimTo(trimmedTo_ > bytes.size() ? trimmedTo_ - bytes.size() : 0);
  // An entry a power cut takes back is fetched again: its folder is not synced for it.
  if (!base::files::writeAtomically(folder_ / key, bytes, base::files::kPrivateFile, base::files::Outlasts::Process))
    return false;
  order_.push_back(key);
  entries_[key] = Entry{bytes.size(), std::prev(order_.end())};
  usage_ += bytes.size();
  return true;
}

void CacheFolder::trimTo(std::uint64_t bytes) {
  while (usage_ > bytes && !order_.empty()) forget(order_.front());
}

void CacheFolder::forget(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  base::files::removeFileInHome(folder_ / key);
  usage_ -= it->second.size;
  order_.erase(it->second.order);
  entries_.erase(it);
}

void CacheFolder::remove(const std::string& key) {
  load();
  forget(key);
}

void CacheFolder::removeAll() {
  load();
  trimTo(0);
}

bool CacheFolder::removeFolder() {
  base::FirstFailure emptied;
  emptied.note(base::files::remove(folder_));
  base::files::createDirectories(folder_);
  order_.clear();
  entries_.clear();
  usage_ = 0;
  loaded_ = false;
  return emptied.answer();
}

void CacheFolder::setCapacity(std::uint64_t capacity, std::uint64_t trimmedTo) {
  capacity_ = capacity;
  trimmedTo_ = std::min(trimmedTo, capacity);
  load();
  if (usage_ > capacity_) trimTo(trimmedTo_);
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
