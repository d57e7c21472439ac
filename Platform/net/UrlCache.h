#pragma once
// Replies kept by request (method, address and body), in memory and on disk under
// Library/Caches/, each tier bounded in bytes and emptied oldest first. The disk tier
// survives a restart. Used on the main thread.

#include <cstddef>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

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
  std::size_t diskCapacity() const { return diskCapacity_; }
  std::size_t currentMemoryUsage() const { return memoryUsage_; }
  std::size_t currentDiskUsage() const { return diskUsage_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  struct MemoryEntry {
    Response response;
    std::size_t size = 0;
    std::list<std::string>::iterator order;
  };
  struct DiskEntry {
    std::size_t size = 0;
    std::list<std::string>::iterator order;
  };

  UrlCache(std::size_t memoryCapacity, std::size_t diskCapacity, std::filesystem::path folder);
  void loadDiskIndex();
  void keepInMemory(const std::string& key, const Response& response);
  void writeToDisk(const std::string& key, const Response& response);
  std::optional<Response> readFromDisk(const std::string& key);
  void forgetOnDisk(const std::string& key);

  std::size_t memoryCapacity_;
  std::size_t diskCapacity_;
  std::filesystem::path folder_;
  // Keys oldest first; the maps hold each key's place in its list.
  std::list<std::string> memoryOrder_;
  std::unordered_map<std::string, MemoryEntry> memory_;
  std::size_t memoryUsage_ = 0;
  std::list<std::string> diskOrder_;
  std::unordered_map<std::string, DiskEntry> disk_;
  std::size_t diskUsage_ = 0;
};

}  // namespace net
