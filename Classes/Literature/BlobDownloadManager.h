#pragma once
// Runs the application's PDF downloads, at most N at a time (the download context sets 3),
// first in, first started; a downloader that depends on others waits until they have
// ended. The manager only decides when each downloader starts; the downloaders report
// themselves.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Literature/BlobDownloader.h"
#include "net/DownloadQueue.h"

class BlobDownloadManager : public std::enable_shared_from_this<BlobDownloadManager> {
 public:
  static std::shared_ptr<BlobDownloadManager> create();
  // The manager of this installation, made once.
  static std::shared_ptr<BlobDownloadManager> sharedInstance();

  // Queues a downloader the caller made. A downloader is taken once: one already handed
  // over (running, ended or waiting) is not queued again. One whose address names no file
  // fails at once with BlobDownloader::InvalidURL.
  void startDownload(const std::shared_ptr<BlobDownloader>& downloader);
  // Makes a downloader of `url` into `customPath` (empty: defaultDownloadPath) and queues it.
  std::shared_ptr<BlobDownloader> startDownloadWithURL(const std::string& url, const std::filesystem::path& customPath,
                                                       std::weak_ptr<BlobDownloaderDelegate> delegate);
  std::shared_ptr<BlobDownloader> startDownloadWithURL(const std::string& url, const std::filesystem::path& customPath,
                                                       BlobDownloader::Callbacks callbacks);
  // Cancels every waiting and running downloader (none reports), removing their files when asked.
  void cancelAllDownloadsAndRemoveFiles(bool remove);
  // Runs after a downloader it was given stops short of its end with no report of it (cancelled,
  // or stopped by its session's end), once the manager has let it go: what records a download
  // as running reads it paused where nothing runs it any more.
  void setStopHandler(std::function<void()> handler) { stopHandler_ = std::move(handler); }

  void setMaxConcurrentDownloads(std::size_t count);
  std::size_t maxConcurrentDownloads() const { return queue_->maxConcurrentDownloads(); }
  void setOperationQueueName(std::string name) { operationQueueName_ = std::move(name); }
  const std::string& operationQueueName() const { return operationQueueName_; }
  const std::filesystem::path& defaultDownloadPath() const { return defaultDownloadPath_; }
  // Makes `path` with its parents and keeps it; false (the old path kept) when it cannot be made.
  bool setDefaultDownloadPath(const std::filesystem::path& path);

  // Downloaders waiting or running.
  std::size_t downloadCount() const { return downloaders_.size(); }
  // Downloaders running now.
  std::size_t currentDownloadsCount() const;
  // Whether a downloader of the file `url` is fetched into (of `url` itself where it names no
  // file) waits or runs, whatever host and port its own address holds.
  bool isDownloading(const std::string& url) const;

 private:
  BlobDownloadManager();
  void ended(const std::shared_ptr<BlobDownloader>& downloader);
  void queueReady();

  std::shared_ptr<net::DownloadQueue> queue_;
  std::string operationQueueName_ = "BlobDownloadManager";
  std::filesystem::path defaultDownloadPath_;
  // In the order handed over; those waiting for dependencies are not yet in the queue.
  std::vector<std::shared_ptr<BlobDownloader>> downloaders_;
  std::function<void()> stopHandler_;
};
