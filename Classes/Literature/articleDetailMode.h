#pragma once
// One record of the literature database as the detail request returns it, joined with the
// download task of its full text: where the PDF comes from, the file it goes to, how far it
// has come and the downloader of the current attempt. The model is its downloader's
// delegate and tells its one observer of every change through upDownLoadTaskModel. The
// download lists make short-lived ones that carry only the title and the local file.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "Literature/BlobDownloadManager.h"
#include "Literature/BlobDownloaderDelegate.h"
#include "Literature/DownloadTask.h"
#include "Literature/MultiTaskModelDelegate.h"
#include "base/KeyValue.h"

struct articleDetailMode : BlobDownloaderDelegate, DownloadTask, std::enable_shared_from_this<articleDetailMode> {
  static constexpr const char* kCollected = "已收藏";
  static constexpr const char* kNotCollected = "未收藏";

  std::string Title = {};
  std::string Creator = {};
  std::string Source = {};
  std::string KeyWords = {};
  std::string Year = {};
  std::string Conference = {};
  std::string Abstract = {};
  std::string Organization = {};
  std::string Volum = {};
  std::string Issue = {};
  std::string Page = {};
  std::string HasOriginalDoc = {};
  std::string DBID = {};
  std::string ArticleID = {};
  std::string info = {};

  // The download (DownloadTask) is set by the download screen.

  static auto fields() {
    namespace kv = base::kv;
    using M = articleDetailMode;
    return std::tuple(kv::field("Title", &M::Title), kv::field("Creator", &M::Creator), kv::field("Source", &M::Source),
                      kv::field("KeyWords", &M::KeyWords), kv::field("Year", &M::Year),
                      kv::field("Conference", &M::Conference), kv::field("Abstract", &M::Abstract),
                      kv::field("Organization", &M::Organization), kv::field("Volum", &M::Volum),
                      kv::field("Issue", &M::Issue), kv::field("Page", &M::Page),
                      kv::field("HasOriginalDoc", &M::HasOriginalDoc), kv::field("DBID", &M::DBID),
                      kv::field("ArticleID", &M::ArticleID), kv::field("info", &M::info));
  }

  bool isCollected() const { return info == kCollected; }
  // Whether the database holds a full text that can be fetched here.
  bool offersFullText() const;
  // `pathToFile`, "/", `taskName`: where the PDF lies.
  std::string filePath() const { return pathToFile + "/" + taskName; }

  // A new downloader of `downloadurl` into `pathToFile` on every call, reporting to this
  // model and marked as a literature download; it becomes the current one (the previous is
  // let go, not cancelled). The model must be held by a shared_ptr.
  std::shared_ptr<BlobDownloader> bdLoader();
  const std::shared_ptr<BlobDownloader>& currentLoader() const { return bdLoader_; }
  void setBdLoader(std::shared_ptr<BlobDownloader> loader) { bdLoader_ = std::move(loader); }
  // Starts a new attempt on `manager` (state 1) with a new downloader (bdLoader()).
  void start(BlobDownloadManager& manager);
  // Whether the current downloader is in a manager's hands and has not ended.
  bool isRunning() const;
  // Stops the current downloader, keeping its partial file and the model's state.
  void stopDownload();

  const std::weak_ptr<MultiTaskModelDelegate>& multiTaskDelegate() const { return multiTaskDelegate_; }
  // The one observer, not retained. None also detaches the current downloader, which then
  // runs on reporting to nobody.
  void setMultiTaskDelegate(std::weak_ptr<MultiTaskModelDelegate> delegate);

  // The downloader's reports.
  void download(BlobDownloader& downloader, const net::Response& response) override;
  void download(BlobDownloader& downloader, std::uint64_t received, std::uint64_t total, float progress) override;
  void download(BlobDownloader& downloader, const net::Error& error) override;
  void download(BlobDownloader& downloader, bool success, const std::string& path) override;

 private:
  void tellObserver();

  std::shared_ptr<BlobDownloader> bdLoader_;
  std::weak_ptr<MultiTaskModelDelegate> multiTaskDelegate_;
};
