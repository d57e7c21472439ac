#pragma once
// A clinical guide, and the download task of its PDF: where it comes from, the file it
// goes to, how far it has come and the downloader doing the work. The model is its
// downloader's delegate and tells its one observer of every change. Start, pause and stop
// hold the task's rules: a downloader goes to the manager once, a model runs at most one
// downloader, and a detached or used downloader is replaced by a fresh one before a start.
// The task writes its download record as it starts, pauses and ends, whatever screen stands
// then (or none), so a download that ends before the doctor leaves is remembered.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "Literature/LiteratureScreens.h"
#include "base/KeyValue.h"

struct ClinicGuideModel : BlobDownloaderDelegate, DownloadTask, std::enable_shared_from_this<ClinicGuideModel> {
  std::string id = {};
  std::string title = {};
  std::string author = {};
  std::string filesize = {};
  std::string url = {};
  bool ispraise = false;
  bool iscollection = false;
  std::string source = {};
  std::string msg = {};
  std::string createtime = {};

  // The download (DownloadTask) is set up by ReferencesScreens::setUpGuideTask, with the
  // doctor it is for, under whose id its record is kept.
  std::string userid = {};

  // Row flags of a collection list in edit mode.
  bool isShow = false;
  bool needCancel = false;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &ClinicGuideModel::id), kv::field("title", &ClinicGuideModel::title),
                      kv::field("author", &ClinicGuideModel::author), kv::field("filesize", &ClinicGuideModel::filesize),
                      kv::field("url", &ClinicGuideModel::url), kv::field("ispraise", &ClinicGuideModel::ispraise),
                      kv::field("iscollection", &ClinicGuideModel::iscollection),
                      kv::field("source", &ClinicGuideModel::source), kv::field("msg", &ClinicGuideModel::msg),
                      kv::field("createtime", &ClinicGuideModel::createtime));
  }

  // The downloader of the current attempt, made (not started) on first use from
  // `downloadurl` and `pathToFile`, reporting to this model. The model must be held by a
  // shared_ptr.
  std::shared_ptr<BlobDownloader> bdLoader();
  // Replaces the held downloader; none drops it (a running one goes on).
  void setBdLoader(std::shared_ptr<BlobDownloader> loader) { bdLoader_ = std::move(loader); }
  bool hasBdLoader() const { return bdLoader_ != nullptr; }

  const std::weak_ptr<MultiTaskModelDelegate>& multiTaskDelegate() const { return multiTaskDelegate_; }
  // The one observer, not retained. None also detaches the held downloader, which then
  // runs on reporting to nobody.
  void setMultiTaskDelegate(std::weak_ptr<MultiTaskModelDelegate> delegate);

  // Starts the task on `manager` (state 1, recorded): nothing while its downloader is already
  // in the manager's hands and not ended; otherwise a fresh downloader when the held one was
  // used or detached (a held one that may still run is cancelled first, its file kept).
  void start(BlobDownloadManager& manager);
  // Stops the download, keeping the partial file, drops the downloader; state 0, recorded.
  void pause();
  // Stops the download, keeping the partial file and the state (a screen that goes).
  void stopDownload();
  // Whether a download of this task runs: its downloader is in the manager's hands, has not
  // ended and reports to this model.
  bool isDownloading() const;
  // Whether this task has a download of its own, running or ended (done or failed), that
  // no stop or pause took back.
  bool hasOwnDownload() const;
  // Takes over the download of `running`, an earlier object of the same guide: its
  // downloader (reporting here from now on), state and progress; `running` holds none after.
  // So a list's fresh row of a guide on its way keeps it going, with no second downloader,
  // and the row of one that came in whole reads done.
  void takeDownload(ClinicGuideModel& running);

  // The downloader's reports; the end is recorded.
  void download(BlobDownloader& downloader, const net::Response& response) override;
  void download(BlobDownloader& downloader, std::uint64_t received, std::uint64_t total, float progress) override;
  void download(BlobDownloader& downloader, const net::Error& error) override;
  void download(BlobDownloader& downloader, bool success, const std::string& path) override;

 private:
  void tellObserver();
  void record();

  std::shared_ptr<BlobDownloader> bdLoader_;
  std::weak_ptr<MultiTaskModelDelegate> multiTaskDelegate_;
};
