#pragma once
// Pictures by address for the views that show them: a memory cache, a disk cache
// folder under Library/Caches/, and one fetch per address however many wait for it.
// Both caches are bounded in bytes and give up the least recently used first: memory is
// charged what it holds (the bytes and the decoded image), the disk its files, past 50 MB
// trimmed to 40 MB. A view gets its placeholder at once and the picture when it arrives.
// Bytes become images through a decoder the ui layer installs; without one a picture is
// its bytes. One loader per sandbox home; used on the main thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/CacheFolder.h"
#include "net/Error.h"
#include "net/HttpTask.h"
#include "net/ImageTarget.h"
#include "net/Picture.h"

namespace net {

class ImageLoader : public std::enable_shared_from_this<ImageLoader> {
 public:
  // What a decoder made of a picture's bytes: the image, null when they are no picture, and the
  // bytes the image holds (its pixels).
  struct Decoded {
    std::shared_ptr<const void> image;
    std::size_t heldBytes = 0;
  };
  using Decoder = std::function<Decoded(const std::string& bytes)>;
  using Completion = std::function<void(const Picture& picture, const std::optional<Error>& error)>;
  using Handle = std::uint64_t;

  static constexpr std::size_t kDefaultMemoryLimit = 32 * 1024 * 1024;
  static constexpr std::uint64_t kDefaultDiskLimit = 50 * 1024 * 1024;

  static std::shared_ptr<ImageLoader> shared();
  ~ImageLoader();

  // Installed once by the ui layer; pictures cached before keep their bytes and are decoded when next handed out.
  static void setDecoder(Decoder decoder);

  // Hands over the picture at `url`: at once from a cache, else when its fetch ends
  // (on the main run loop). Returns a handle for cancel(), 0 when answered at once.
  Handle load(const std::string& url, Completion completion);
  // The caller no longer wants the picture; the fetch stops when nobody else does.
  void cancel(Handle handle);

  // Shows `placeholder` on the target now (unless empty), then the picture once it
  // arrives. A later call for the same target replaces this one.
  void setImage(const std::shared_ptr<ImageTarget>& target, const std::string& url, const Picture& placeholder = {},
                Completion completion = {});
  void cancelImage(const std::shared_ptr<ImageTarget>& target);

  // The picture at `url` if a cache holds it (memory first, then disk); a use of it in both.
  std::optional<Picture> cachedPicture(const std::string& url);

  // Drops the picture at `url` from both caches (its bytes turned out to be no picture).
  void forget(const std::string& url);
  void cancelAll();
  void clearMemory();
  // Empties the disk store; true when nothing is left in it (an absent folder is empty).
  // Later pictures are stored again.
  bool clearDisk();
  std::uint64_t diskSize() const;
  std::size_t memoryUsage() const { return memoryUsage_; }
  void setMemoryLimit(std::size_t bytes);
  // Past `bytes` on disk, the least recently used pictures go until four fifths of it are left.
  void setDiskLimit(std::uint64_t bytes);
  const std::filesystem::path& diskFolder() const { return disk_.folder(); }

 private:
  struct Fetch {
    std::shared_ptr<HttpTask> task;
    std::vector<std::pair<Handle, Completion>> waiters;
  };
  struct Cached {
    Picture picture;
    std::size_t cost = 0;
    std::list<std::string>::iterator order;
  };

  explicit ImageLoader(std::filesystem::path folder);
  std::optional<Picture> decode(std::string bytes, std::optional<Error>& error) const;
  void remember(const std::string& url, const Picture& picture);
  void forgetInMemory(const std::string& url);
  void trimMemoryTo(std::size_t bytes);
  void fetched(const std::string& url, const Response& response, const std::optional<Error>& error);
  // The fetch's session ended first: nobody hears of it, and a later load fetches anew.
  void dropped(const std::string& url);

  CacheFolder disk_;
  std::size_t memoryLimit_ = kDefaultMemoryLimit;
  std::size_t memoryUsage_ = 0;
  std::list<std::string> memoryOrder_;  // least recently used first
  std::unordered_map<std::string, Cached> memory_;
  std::unordered_map<std::string, Fetch> fetches_;
  std::unordered_map<Handle, std::string> handles_;  // handle -> address
  std::map<const ImageTarget*, Handle> targets_;  // the load each target waits for
  Handle nextHandle_ = 1;
};

}  // namespace net
