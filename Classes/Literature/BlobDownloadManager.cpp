/*
 * Holds each accepted downloader in one ordered list from hand-over until it ends, and feeds the
 * network queue from that list. startDownload hooks the downloader's end to ended(), appends it
 * and calls queueReady(), which passes on those that wait for nothing. When one ends, ended()
 * takes it out and scans again, so whatever depended on it can start. An entry can therefore be
 * listed without being in the queue yet.
 */
#include "Literature/BlobDownloadManager.h"

#include <algorithm>

#include "base/Files.h"
#include "base/Paths.h"
#include "base/SandboxScoped.h"

std::shared_ptr<BlobDownloadManager> BlobDownloadManager::create() {
  return std::shared_ptr<BlobDownloadManager>(new BlobDownloadManager());
}

std::shared_ptr<BlobDownloadManager> BlobDownloadManager::sharedInstance() {
  // One per home: a fresh install starts with nothing queued.
  static base::SandboxScoped<BlobDownloadManager> manager;
  return manager.get([] { return create(); });
}

BlobDownloadManager::BlobDownloadManager()
    : queue_(net::DownloadQueue::create()), defaultDownloadPath_(base::paths::tmp()) {}

void BlobDownloadManager::startDownload(const std::shared_ptr<BlobDownloader>& downloader) {
  // A downloader cancelled before hand-over no longer reads Ready, so it is refused here without a
  // report.
  if (!downloader || downloader->handedOver_ || downloader->state() != BlobDownloader::Ready) return;
  downloader->handedOver_ = true;
  // queueReady() dereferences download_ unchecked, so a downloader without one must never reach
  // the list.
  if (!downloader->download_) {
    std::string text = "Invalid URL provided: ";
    text += downloader->downloadURL();
    downloader->failBeforeStart(net::Error{BlobDownloader::kErrorDomain, BlobDownloader::InvalidURL, std::move(text), 0});
    return;
  }
  std::weak_ptr<BlobDownloadManager> weak = weak_from_this();
  std::weak_ptr<BlobDownloader> item = downloader;
  // The closure is stored in the downloader itself; a shared pointer to it here would be a cycle
  // that keeps it alive.
  downloader->onEnded_ = [weak, item] {
    auto manager = weak.lock();
    auto ended = item.lock();
    if (manager && ended) manager->ended(ended);
  };
  downloaders_.push_back(downloader);
  queueReady();
}

std::shared_ptr<BlobDownloader> BlobDownloadManager::startDownloadWithURL(
    const std::string& url, const std::filesystem::path& customPath, std::weak_ptr<BlobDownloaderDelegate> delegate) {
  auto downloader =
      BlobDownloader::initWithURL(url, customPath.empty() ? defaultDownloadPath_ : customPath, std::move(delegate));
  startDownload(downloader);
  return downloader;
}

std::shared_ptr<BlobDownloader> BlobDownloadManager::startDownloadWithURL(const std::string& url,
                                                                          const std::filesystem::path& customPath,
                                                                          BlobDownloader::Callbacks callbacks) {
  auto downloader =
      BlobDownloader::initWithURL(url, customPath.empty() ? defaultDownloadPath_ : customPath, std::move(callbacks));
  startDownload(downloader);
  return downloader;
}

void BlobDownloadManager::queueReady() {
  for (const auto& downloader : downloaders_) {
    // A downloader can still read ready while it waits in the queue for a free place, so queued_
    // is what prevents a second add.
    if (downloader->download_->state() != net::Download::State::ready || downloader->queued_) continue;
    if (downloader->waitsForDependencies()) continue;
    downloader->queued_ = true;
    queue_->add(downloader->download_);
  }
}

void BlobDownloadManager::ended(const std::shared_ptr<BlobDownloader>& downloader) {
  // The downloader has set its end state before this runs, so the scan below no longer counts it
  // as a dependency to wait for, even if it failed or was cancelled.
  downloaders_.erase(std::remove(downloaders_.begin(), downloaders_.end(), downloader), downloaders_.end());
  queueReady();
  if (downloader->state() == BlobDownloader::Cancelled && stopHandler_) stopHandler_();
}

void BlobDownloadManager::cancelAllDownloadsAndRemoveFiles(bool remove) {
  // Works on a copy, because each cancel comes back through ended(), which erases from
  // downloaders_. If B depends on A, cancelling A puts B in the queue, and the loop then cancels B
  // too.
  auto all = downloaders_;
  for (const auto& downloader : all) downloader->cancelDownloadAndRemoveFile(remove);
}

void BlobDownloadManager::setMaxConcurrentDownloads(std::size_t count) { queue_->setMaxConcurrentDownloads(count); }

bool BlobDownloadManager::setDefaultDownloadPath(const std::filesystem::path& path) {
  if (!base::files::createDirectories(path)) return false;
  defaultDownloadPath_ = path;
  return true;
}

bool BlobDownloadManager::isDownloading(const std::string& url) const {
  const auto name = BlobDownloader::fileNameOf(url);
  return std::any_of(downloaders_.begin(), downloaders_.end(), [&](const auto& downloader) {
    // With no literature host in play, "x=12=34" and "y=12=34" both name "id=12=34.pdf" and so
    // count as the same download.
    return name ? BlobDownloader::fileNameOf(downloader->downloadURL()) == name : downloader->downloadURL() == url;
  });
}

std::size_t BlobDownloadManager::currentDownloadsCount() const {
  return static_cast<std::size_t>(std::count_if(downloaders_.begin(), downloaders_.end(), [](const auto& downloader) {
    // Those still waiting, for a place or for a dependency, read Ready and are left out.
    return downloader->state() == BlobDownloader::Downloading;
  }));
}
