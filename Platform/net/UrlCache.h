#pragma once
// Replies kept by request (method, address and body), in memory and on disk under
// Library/Caches/, each tier bounded in bytes and emptied least recently used first (a
// reply handed back is used). The disk tier survives a restart. Used on the main thread.

#include <cstddef>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "net/CacheFolder.h"
#include "net/Request.h"
#include "net/Response.h"

namespace net {

class UrlCache {
 public:
  // `folderName` is a folder under Library/Caches/ of the current home.
  static std::shared_ptr<UrlCache> create(std::size_t memoryCapacity, std::size_t diskCapacity,
                                          const std::string& folderName = "URLCache");

  // The stored reply to the same method, address and body, if any; none to a request that
  // carries a secret.
  std::optional<Response> storedResponse(const Request& request);
  // Keeps a 2xx reply to `request`, replacing an earlier one; a reply larger than a
  // tier's capacity stays out of that tier. A request that carries a secret is never kept, in
  // memory or on disk: the address or body that would name its entry, and the reply to it
  // (a log-in's holds the chat password), stand for the secret.
  void store(const Request& request, const Response& response);
  // Every reply, in memory and on disk; false when a file of the folder stays.
  bool removeAll();

  std::size_t memoryCapacity() const { return memoryCapacity_; }
  std::size_t diskCapacity() const { return static_cast<std::size_t>(disk_.capacity()); }
  std::size_t currentMemoryUsage() const { return memoryUsage_; }
  std::size_t currentDiskUsage() { return static_cast<std::size_t>(disk_.usage()); }
  const std::filesystem::path& folder() const { return disk_.folder(); }

 private:
  struct MemoryEntry {
    Response response;
    std::size_t size = 0;
    std::list<std::string>::iterator order;
  };

  UrlCache(std::size_t memoryCapacity, std::size_t diskCapacity, std::filesystem::path folder);
  void keepInMemory(const std::string& key, const Response& response);
  void writeToDisk(const std::string& key, const Response& response);
  std::optional<Response> readFromDisk(const std::string& key);

  std::size_t memoryCapacity_;
  // Keys least recently used first; the map holds each key's place in the list.
  std::list<std::string> memoryOrder_;
  std::unordered_map<std::string, MemoryEntry> memory_;
  std::size_t memoryUsage_ = 0;
  // Trimmed to fit each reply, as the capacity the session's client is given says.
  CacheFolder disk_;
};

}  // namespace net
