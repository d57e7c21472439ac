/*
 * Keeps replies under a key hashed from the request and answers lookups from memory first, then
 * from disk, copying a disk hit up into memory. Storing goes to both tiers. In memory, a list
 * holds the order of use and a map holds the replies, each with an iterator to its place in the
 * list, so list, map and memoryUsage_ have to change together.
 */
#include "net/UrlCache.h"

#include <optional>

#include "base/CheckedNumber.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/Value.h"
#include "net/Digest.h"

namespace net {

namespace {

std::string keyOf(const Request& request) {
  // The line breaks keep the parts distinct: without them, address "/ab" with body "c" and address
  // "/a" with body "bc" would share a key.
  return sha256Hex(request.method + '\n' + request.url + '\n' + request.body);
}

// Counts the text alone; what the list, the map and the strings themselves take comes on top of
// the memory capacity.
std::size_t sizeOf(const Response& response) {
  std::size_t size = response.body.size() + response.url.size();
  for (const auto& [name, value] : response.headers) size += name.size() + value.size();
  return size;
}

// One line of JSON describing the reply, then its body.
std::string encodeEntry(const Response& response) {
  base::Value headers = base::Value::array();
  for (const auto& [name, value] : response.headers) headers.push_back({name, value});
  base::Value meta = {{"status", response.status}, {"url", response.url}, {"headers", headers}};
  return meta.dump() + '\n' + response.body;
}

std::optional<Response> decodeEntry(const std::string& bytes) {
  // The first line break ends the description, because a compact JSON dump escapes those inside
  // strings. Later ones belong to the body.
  auto newline = bytes.find('\n');
  if (newline == std::string::npos) return std::nullopt;
  base::Value meta = base::parseJson(std::string_view(bytes).substr(0, newline));
  // The object test must come first. On an object, looking up a missing field yields null, which
  // then fails its type test.
  const std::optional<int> status =
      meta.is_object() && meta["status"].is_number_integer() ? base::checkedNumber<int>(meta["status"]) : std::nullopt;
  if (!status || !meta["url"].is_string() || !meta["headers"].is_array()) return std::nullopt;
  Response response;
  response.status = *status;
  response.url = meta["url"].get<std::string>();
  for (const auto& pair : meta["headers"]) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) return std::nullopt;
    response.headers.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
  }
  response.body = bytes.substr(newline + 1);
  response.expectedLength = static_cast<std::int64_t>(response.body.size());
  return response;
}

}  // namespace

std::shared_ptr<UrlCache> UrlCache::create(std::size_t memoryCapacity, std::size_t diskCapacity,
                                           const std::string& folderName) {
  return std::shared_ptr<UrlCache>(new UrlCache(memoryCapacity, diskCapacity, base::paths::cacheFolder(folderName)));
}

UrlCache::UrlCache(std::size_t memoryCapacity, std::size_t diskCapacity, std::filesystem::path folder)
    : memoryCapacity_(memoryCapacity), disk_(std::move(folder), diskCapacity, diskCapacity) {}

std::optional<Response> UrlCache::storedResponse(const Request& request) {
  if (request.carriesSecret()) return std::nullopt;
  std::string key = keyOf(request);
  if (auto it = memory_.find(key); it != memory_.end()) {
    // splice moves the node to the most recently used end without invalidating the iterator the
    // entry holds.
    memoryOrder_.splice(memoryOrder_.end(), memoryOrder_, it->second.order);
    return it->second.response;
  }
  auto response = readFromDisk(key);
  if (response) keepInMemory(key, *response);
  return response;
}

void UrlCache::store(const Request& request, const Response& response) {
  if (!response.isSuccessStatus() || request.carriesSecret()) return;
  std::string key = keyOf(request);
  keepInMemory(key, response);
  writeToDisk(key, response);
}

void UrlCache::keepInMemory(const std::string& key, const Response& response) {
  // The earlier reply goes before the size check, so a new reply too large for memory does not
  // leave the outdated one behind.
  if (auto it = memory_.find(key); it != memory_.end()) {
    memoryUsage_ -= it->second.size;
    memoryOrder_.erase(it->second.order);
    memory_.erase(it);
  }
  std::size_t size = sizeOf(response);
  if (size > memoryCapacity_) return;
  // With a capacity of 100, 90 in use and 30 to add, dropping an oldest entry of 15 still leaves
  // 105, so the next, say of 40, goes too and the total becomes 65.
  while (memoryUsage_ + size > memoryCapacity_ && !memoryOrder_.empty()) {
    auto oldest = memory_.find(memoryOrder_.front());
    memoryUsage_ -= oldest->second.size;
    memory_.erase(oldest);
    memoryOrder_.pop_front();
  }
  memoryOrder_.push_back(key);
  // The key must already be in the list, since the entry takes the iterator to the last element.
  memory_[key] = MemoryEntry{response, size, std::prev(memoryOrder_.end())};
  memoryUsage_ += size;
}

void UrlCache::writeToDisk(const std::string& key, const Response& response) {
  const std::string bytes = encodeEntry(response);
  // A reply too large for the disk tier is expected to stay out and is not logged; other failures
  // are, under a key naming the folder.
  if (!disk_.write(key, bytes) && bytes.size() <= disk_.capacity())
    base::logOnce(base::LogLevel::Warning, "urlcache-write:" + disk_.folder().string(),
                  "URL cache: cannot write under " + disk_.folder().string());
}

std::optional<Response> UrlCache::readFromDisk(const std::string& key) {
  auto bytes = disk_.read(key);
  if (!bytes) return std::nullopt;
  auto response = decodeEntry(*bytes);
  if (!response) {
    base::logOnce(base::LogLevel::Warning, "urlcache-corrupt:" + key, "URL cache: dropping unreadable entry " + key);
    // The entry is removed so that later lookups do not stumble on it again; the caller just sees
    // a miss.
    disk_.remove(key);
  }
  return response;
}

bool UrlCache::removeAll() {
  // Memory is emptied first and whatever happens on disk; the result speaks for the folder alone.
  memory_.clear();
  memoryOrder_.clear();
  memoryUsage_ = 0;
  // The folder goes whole: an entry its index never took (one that did not read, one a process
  // ended before it was renamed) holds a reply too.
  return disk_.removeFolder();
}

}  // namespace net
