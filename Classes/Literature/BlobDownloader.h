#pragma once
// One resumable download of one PDF into the download folder ("BreakpointContinuingly" in
// the caches), run by the BlobDownloadManager. A partial file left by an earlier attempt is
// resumed with a byte range; the platform writes the bytes as they arrive, so a cancel or a
// failure keeps everything received. Reports come on the main run loop, to the delegate and
// to the callbacks, in order: first response, progress, error, completion. A downloader runs
// once: a retry, a resume or a restart takes a new one for the same address. A download ends
// well only with a whole PDF; an answer that leaves anything else fails and its file goes. A
// download the phone has no room for fails with code 2, whether the free space was short of the
// announced total or a write found none, and keeps nothing half-written. A download the
// session's end stops (net::HttpClient::endSession) ends as a cancel does: cancelled, without a
// report, what it wrote kept for a resume, and its manager lets it go.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Literature/BlobDownloaderDelegate.h"
#include "base/RunLoop.h"
#include "net/Download.h"

class BlobDownloadManager;

class BlobDownloader : public std::enable_shared_from_this<BlobDownloader> {
 public:
  enum State { Ready = 0, Downloading = 1, Done = 2, Cancelled = 3, Failed = 4 };

  // The domain of the downloader's own errors and their codes.
  static constexpr const char* kErrorDomain = "BlobDownloadErrorDomain";
  enum ErrorCode {
    // The address names no file in the download folder, or is no address.
    InvalidURL = 0,
    // The server answered 400 or above; the status is the error's `status`.
    HTTPStatus = 1,
    // The file system holds less free space than the announced total, or a write found no room.
    NotEnoughFreeDiskSpace = 2,
    // The answer ended well but left no whole PDF (empty, cut short, encoded, another kind).
    NotWholeDocument = 3,
  };

  // The callback form of the delegate's reports; each runs just before the delegate's.
  struct Callbacks {
    std::function<void(const net::Response&)> firstResponse;
    // Received bytes, expected total, seconds left (-1 unknown), progress.
    std::function<void(std::uint64_t, std::uint64_t, std::int64_t, float)> progress;
    std::function<void(const net::Error&)> error;
    std::function<void(bool success, const std::string& path)> complete;
  };

  // A downloader of `url` reporting to `delegate`; `downloadPath` is the folder asked for
  // (the file always goes into the download folder, which is made whatever it says).
  static std::shared_ptr<BlobDownloader> initWithURL(const std::string& url, const std::filesystem::path& downloadPath,
                                                     std::weak_ptr<BlobDownloaderDelegate> delegate);
  static std::shared_ptr<BlobDownloader> initWithURL(const std::string& url, const std::filesystem::path& downloadPath,
                                                     Callbacks callbacks);
  ~BlobDownloader();

  // The download folder: "BreakpointContinuingly" in the caches.
  static std::filesystem::path downloadFolder();
  // The file name of a download address: split at "=", "id=" + A + "=" + B + ".pdf" with B
  // the last part and A the second from the end (the fourth on the literature host,
  // setting "LiteratureHostURL"). Nothing when the address has too few parts or a part
  // would lead out of the folder ("/", "\", a NUL, an empty A). A name longer than the file
  // system takes is fitted (base::files::fittedName).
  static std::optional<std::string> fileNameOf(const std::string& url);
  // The same, the literature host given: a pass over many addresses reads the setting once.
  static std::optional<std::string> fileNameOf(const std::string& url, const std::string& literatureHost);
  // The setting "LiteratureHostURL" as it stands.
  static std::string literatureHost();
  // Whether the file is a whole PDF: its head, and its end marker in its last kilobyte (a
  // partial one waits there for its download to resume). Only such a file ends a download well.
  static bool isWholePdf(const std::filesystem::path& file);
  // Whether a download failed for want of room on the phone's storage (code 2).
  static bool isStorageFull(const net::Error& error);
  // What of the phone's storage a download's failure says: no room (code 2), or what a file that
  // could not be written, cut or kept met; nothing for the network, the server or its answer.
  static std::optional<base::storage::WriteFault> storageFaultOf(const net::Error& error);
  // Free bytes of the file system holding the home; tests replace the measure.
  static std::uint64_t freeDiskSpace();
  static void setFreeDiskSpaceMeasure(std::function<std::uint64_t()> measure);

  const std::string& downloadURL() const { return url_; }
  const std::filesystem::path& pathToDownloadDirectory() const { return directory_; }
  // The file of this download; empty when the address names none.
  std::string pathToFile() const;
  std::weak_ptr<BlobDownloaderDelegate> delegate() const { return delegate_; }
  // An empty delegate detaches the downloader: it runs on and reports to nobody.
  void setDelegate(std::weak_ptr<BlobDownloaderDelegate> delegate) { delegate_ = std::move(delegate); }
  bool isDetached() const { return delegate_.expired() && !hasCallbacks_; }
  // Handed to a manager (which takes a downloader once).
  bool isHandedOver() const { return handedOver_; }
  // Set by the literature task; the download itself does not depend on it.
  bool isDoctor_article() const { return isDoctorArticle_; }
  void setIsDoctor_article(bool article) { isDoctorArticle_ = article; }

  State state() const;
  bool isFinished() const { return state() >= Done; }
  std::uint64_t receivedDataLength() const { return received_; }
  // The expected total, or -1 when the server announced none.
  std::int64_t expectedDataLength() const { return expected_; }
  // Received ÷ expected, below 1 until the download has ended done; 0 while nothing is
  // expected; 1 once done.
  float progress() const;
  // Bytes a second, the mean of the last six one-second samples.
  std::int64_t speedRate() const { return speedRate_; }
  // Seconds left at that speed, or -1 while the speed is under one byte a second or the
  // total is unknown.
  std::int64_t remainingTime() const;

  // Stops the download without any report (state 3), keeping the file unless `remove`;
  // a file that cannot be removed is reported as a failure (state 4).
  void cancelDownloadAndRemoveFile(bool remove);
  // This downloader starts only after `download` has ended.
  void addDependentDownload(const std::shared_ptr<BlobDownloader>& download);

 private:
  friend class BlobDownloadManager;
  BlobDownloader(std::string url, std::filesystem::path directory);
  void make();
  bool waitsForDependencies() const;
  void failBeforeStart(net::Error error);
  void onResponse(const net::Response& response);
  void onProgress(std::int64_t received, std::int64_t expected);
  void onCompletion(const std::optional<net::Error>& error);
  void onDropped();
  void reportProgress();
  void finish(State state, const std::optional<net::Error>& error, const std::string& path);
  // Removes the file and what is kept beside it to resume it; whether the file is gone.
  bool removeFile() const;
  void updateTransferRate();
  void stopTimer();

  std::string url_;
  std::filesystem::path directory_;
  std::weak_ptr<BlobDownloaderDelegate> delegate_;
  Callbacks callbacks_;
  bool hasCallbacks_ = false;
  std::shared_ptr<net::Download> download_;
  std::optional<State> ended_;
  bool handedOver_ = false;
  bool isDoctorArticle_ = false;
  bool queued_ = false;
  std::uint64_t received_ = 0;
  std::int64_t expected_ = 0;
  float reportedProgress_ = 0;
  std::uint64_t previousTotal_ = 0;
  std::vector<std::uint64_t> samples_;
  std::int64_t speedRate_ = 0;
  std::shared_ptr<base::Timer> speedTimer_;
  std::vector<std::weak_ptr<BlobDownloader>> dependencies_;
  // Told once when the downloader ends in any way (the manager starts what waited on it).
  std::function<void()> onEnded_;
};
