#pragma once
// The download context of the installation: the one download manager, limited to three
// downloads at once, and the two stores of download records, which every screen asks for
// instead of making its own. A record says its download runs only while a downloader of the
// manager runs it: one the manager stops short of its end (a pause, a screen that goes, the
// session's end) reads paused in the stores opened by then, as one a dead process left does
// at the next start.

#include <cstddef>
#include <memory>

class ArticleDataBase;
class BlobDownloadManager;
class DownloadRecordStore;
class RecordDownloader;

class ClinicGuideDownloadShareContent : public std::enable_shared_from_this<ClinicGuideDownloadShareContent> {
 public:
  static constexpr std::size_t kMaxConcurrentDownloads = 3;

  // The context of this installation, made once.
  static std::shared_ptr<ClinicGuideDownloadShareContent> sharedContext();

  // The shared download manager; the first call sets its limit, later ones leave it.
  std::shared_ptr<BlobDownloadManager> sharaManager();
  // The guide download records ("downloadfile.sqlite"), opened on first use.
  std::shared_ptr<RecordDownloader> recordDb();
  // The literature download records ("articledownloadfile.sqlite"), opened on first use.
  std::shared_ptr<ArticleDataBase> artDataBase();
  // Marks paused each record of `store` that says its download runs where no downloader of the
  // shared manager runs it.
  void pauseStopped(DownloadRecordStore& store);

 private:
  std::shared_ptr<BlobDownloadManager> sharaManager_;
  std::shared_ptr<RecordDownloader> recordDb_;
  std::shared_ptr<ArticleDataBase> artDataBase_;
};
