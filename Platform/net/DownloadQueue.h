#pragma once
// Runs downloads at most N at a time, first in, first started. The downloads report
// on the main run loop themselves; the queue only decides when each one starts.

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "net/Download.h"

namespace net {

class DownloadQueue : public std::enable_shared_from_this<DownloadQueue> {
 public:
  static std::shared_ptr<DownloadQueue> create(std::size_t maxConcurrentDownloads = 3);

  void setMaxConcurrentDownloads(std::size_t count);
  std::size_t maxConcurrentDownloads() const { return max_; }

  // Queues a download that has not started; it starts as soon as a place is free.
  void add(const std::shared_ptr<Download>& download);
  // Cancels every waiting and running download; none of them reports anything.
  void cancelAll();

  // Downloads waiting or running.
  std::size_t count() const { return waiting_.size() + running_.size(); }
  std::size_t runningCount() const { return running_.size(); }

 private:
  explicit DownloadQueue(std::size_t max) : max_(max) {}
  void startWaiting();
  void ended(const std::shared_ptr<Download>& download);

  std::size_t max_;
  std::deque<std::shared_ptr<Download>> waiting_;
  std::vector<std::shared_ptr<Download>> running_;
};

}  // namespace net
