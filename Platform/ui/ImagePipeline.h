#pragma once
// Pictures from outside (downloads, files) made into images off the main thread: a
// small decode queue decodes each at the size a view shows it, the result comes back on
// the main run loop, and a cache of decoded pictures keyed by source and size keeps
// them within a memory budget (oldest first out, emptied on a memory warning). One
// pipeline per sandbox home; used on the main thread.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ui/Geometry.h"

namespace base {
class SerialQueue;
}

namespace ui {

class Image;

class ImagePipeline {
 public:
  // The picture, or null when the bytes are no picture.
  using Completion = std::function<void(std::shared_ptr<const Image> image)>;
  using Ticket = std::uint64_t;

  static constexpr std::size_t kDefaultBudget = 48 * 1024 * 1024;

  static std::shared_ptr<ImagePipeline> shared();
  ~ImagePipeline();

  // The size to ask for a picture wanted whole (one the user chose to send): no box at all.
  static constexpr Size kFullSize{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};

  // Decodes `bytes`, the picture of `source` (an address, a file), for a view of `shownAt`
  // points on the main screen (a zero side leaves that direction free; nothing at all: no
  // larger than the screen; kFullSize: whole). The completion runs on the main run loop, at
  // once (returning 0) when the cache holds that picture at that size. Decodes of one source
  // and size are shared.
  Ticket decode(const std::string& source, std::string bytes, Size shownAt, Completion completion);
  // The same for a file, which is read on the decode queue too.
  Ticket decodeFile(const std::filesystem::path& file, Size shownAt, Completion completion);
  // A picture file of the resource bundle, no larger than the screen: the same, its
  // checksums left unchecked, as the bundle's own files are trusted.
  Ticket decodeResource(const std::filesystem::path& file, Completion completion);
  // The same for bytes with no address of their own (a picture kept in a record): they are
  // known by their contents, and `label` names them in the log. Bytes found to be no
  // picture are remembered: asked again, they fail at once without a decode or a log line.
  Ticket decodeData(const std::string& label, std::string bytes, Size shownAt, Completion completion);
  // The completion of that decode will not run; a decode nobody waits for any more is dropped.
  void cancel(Ticket ticket);

  // The decoded picture of `source` at that size if the cache holds it.
  std::shared_ptr<const Image> cached(const std::string& source, Size shownAt = {});
  // Empties the cache (a memory warning); decodes under way still deliver.
  void removeAll();
  // Forgets every picture it was given (a user's session ends): empties the cache and what it
  // knows to be no picture, and the decodes under way deliver what they make to whoever waits
  // without keeping it.
  void forgetAll();
  void setBudget(std::size_t bytes);
  std::size_t budget() const { return budget_; }
  // Bytes of pixels the cache holds.
  std::size_t memoryUsage() const { return usage_; }
  std::size_t decodesInFlight() const { return jobs_.size(); }

 private:
  struct Job;
  struct Entry {
    std::shared_ptr<const Image> image;
    std::size_t cost = 0;
    std::list<std::string>::iterator order;
  };
  struct Finished {
    std::string key;
    std::shared_ptr<const Image> image;
  };

  ImagePipeline() = default;
  // `bundled`: the file is the resource bundle's own.
  Ticket start(std::string key, std::string source, std::string bytes, std::filesystem::path file, Size shownAt,
               Completion completion, bool bundled = false);
  void remember(const std::string& key, const std::shared_ptr<const Image>& image);
  void evictTo(std::size_t budget);
  // Hands over what the queue finished: from the task it posts, and before any new
  // request, so that nothing waits on a result whose task a test's reset dropped.
  void deliverFinished();
  base::SerialQueue& queue();

  std::unordered_map<std::string, std::shared_ptr<Job>> jobs_;  // by key
  std::unordered_map<Ticket, std::string> tickets_;
  Ticket nextTicket_ = 1;
  std::size_t budget_ = kDefaultBudget;
  std::size_t usage_ = 0;
  std::list<std::string> order_;  // least recently used first
  std::unordered_map<std::string, Entry> cache_;
  // Keys of bytes known by their contents that turned out to be no picture.
  std::unordered_set<std::string> undecodable_;
  std::mutex finishedMutex_;
  std::vector<Finished> finished_;
  std::unique_ptr<base::SerialQueue> queue_;
  // Lets a posted delivery find out that its pipeline (a test's sandbox) is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace ui
