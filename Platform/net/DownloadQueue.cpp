/*
 * Moves each added download from a waiting list to a running list while there is a free place: on
 * an add, a change of limit or an ending. A callback placed in the download leads back to ended(),
 * which frees its place and starts the next.
 */
#include "net/DownloadQueue.h"

#include <algorithm>

namespace net {

std::shared_ptr<DownloadQueue> DownloadQueue::create(std::size_t maxConcurrentDownloads) {
  return std::shared_ptr<DownloadQueue>(new DownloadQueue(std::max<std::size_t>(1, maxConcurrentDownloads)));
}

void DownloadQueue::setMaxConcurrentDownloads(std::size_t count) {
  // At least 1, since a limit of 0 would let nothing start. Lowering it stops no running download.
  max_ = std::max<std::size_t>(1, count);
  startWaiting();
}

void DownloadQueue::add(const std::shared_ptr<Download>& download) {
  if (!download || download->state() != Download::State::ready) return;
  // Both pointers are weak: the download stores this callback, so a strong pointer to itself would
  // keep it alive.
  std::weak_ptr<DownloadQueue> weak = weak_from_this();
  std::weak_ptr<Download> item = download;
  download->ended_ = [weak, item] {
    auto queue = weak.lock();
    auto ended = item.lock();
    if (queue && ended) queue->ended(ended);
  };
  waiting_.push_back(download);
  startWaiting();
}

void DownloadQueue::startWaiting() {
  while (running_.size() < max_ && !waiting_.empty()) {
    auto next = waiting_.front();
    waiting_.pop_front();
    if (next->state() != Download::State::ready) continue;
    // Listed before start(), so that an ending during that call would find it here.
    running_.push_back(next);
    next->start();
  }
}

void DownloadQueue::ended(const std::shared_ptr<Download>& download) {
  auto it = std::find(running_.begin(), running_.end(), download);
  if (it != running_.end()) {
    running_.erase(it);
  } else {
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), download), waiting_.end());
  }
  startWaiting();
}

void DownloadQueue::cancelAll() {
  // Both lists are emptied first, so an ended() during the cancels finds nothing to start.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  auto running = std::move(running_);
  running_.clear();
  for (auto& download : waiting) download->cancel();
  for (auto& download : running) download->cancel();
}

}  // namespace net
