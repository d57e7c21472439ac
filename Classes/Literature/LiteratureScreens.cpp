#include "Literature/LiteratureScreens.h"

#include <optional>

#include "Literature/ArticleDataBase.h"
#include "Literature/ClinicGuideDownloadShareContent.h"
#include "Literature/DownloadTask.h"
#include "Literature/DataBase.h"
#include "Literature/LiteratureViewController.h"
#include "Literature/MyCollectController.h"
#include "Literature/MyLoadController.h"
#include "Literature/OpenPdfViewController.h"
#include "Literature/RecordDownloader.h"
#include "Literature/StoreNotice.h"
#include "Tool/AllocDeallocViewController.h"
#include "base/Files.h"

namespace LiteratureScreens {

std::shared_ptr<ui::ViewController> literature() {
  return AllocDeallocViewController::create<LiteratureViewController>();
}

std::shared_ptr<ui::ViewController> myCollect(const std::string& title) {
  auto collections = AllocDeallocViewController::create<MyCollectController>();
  collections->setTitle(title);
  return collections;
}

std::shared_ptr<ui::ViewController> myLoad(const std::string& title) {
  auto downloads = AllocDeallocViewController::create<MyLoadController>();
  downloads->setTitle(title);
  return downloads;
}

std::shared_ptr<ui::ViewController> pdfViewer(const std::string& path) {
  auto viewer = AllocDeallocViewController::create<OpenPdfViewController>();
  viewer->setPdfUrl(path);
  return viewer;
}

void createDownloadRecords() {
  // The download folder is the home's own: a link put where it should stand goes aside.
  base::files::createHomeFolder(downloadFolder());
  RecordDownloader::createDownFieldDb();
  // What the store says runs but no downloader of this run does reads as paused.
  auto context = ClinicGuideDownloadShareContent::sharedContext();
  context->pauseStopped(*context->recordDb());
  // Once the launch has shown its first screen, one alert for all the stores.
  StoreNotice::tellSoon();
}

void createArticleStores() {
  auto history = DataBase::sharedDemoDB();
  history->createDataBase();
  history->createTable();
  ArticleDataBase::createDownFieldDb();
  auto context = ClinicGuideDownloadShareContent::sharedContext();
  context->pauseStopped(*context->artDataBase());
  // Once the launch has shown its first screen, one alert for all the stores.
  StoreNotice::tellSoon();
}

void keepDownloadStamps() { DownloadRecordStore::keepStamps(); }

bool forgetSearchHistory() { return DataBase::sharedDemoDB()->deleteEveryArticle(); }

bool moveSearchHistory(KeptForDoctor::Step step, const std::string& pid) {
  return DataBase::sharedDemoDB()->moveForDoctor(step, pid);
}

bool keptSearchHistoryHoldsNothing(std::string_view file, const std::filesystem::path& copy) {
  return DataBase::sharedDemoDB()->copyHoldsNoSearch(file, copy);
}

std::optional<base::Value> downloadRecord(const std::string& url, const std::string& pid) {
  // The record found tells that there is one: the store is asked once.
  return ClinicGuideDownloadShareContent::sharedContext()->recordDb()->getInfoForUrl(url, pid);
}

std::optional<base::Value> downloadRecord(const std::string& url, const std::string& pid, const std::string& title) {
  auto record = downloadRecord(url, pid);
  if (record && RecordDownloader::isUntitled(base::stringMember(*record, "title"),
                                             base::stringMember(*record, "filePath"), url))
    ClinicGuideDownloadShareContent::sharedContext()->recordDb()->retitle(url, title, pid);
  return record;
}

void recordDownload(const std::string& url, const std::string& filePath, double progress, int state,
                    const std::string& title, const std::string& pid) {
  // The title goes beside the file first: a start that finds the file without its record names
  // it by it.
  // Until it is done, what the storage does to its records the download tells itself.
  std::optional<StoreNotice::ToldByTheWork> toldByTheDownload;
  if (state != DownloadTask::Done) toldByTheDownload.emplace();
  // What the download touches is noted before its first write, until it no longer runs.
  RecordDownloader::downloadBegins(filePath);
  RecordDownloader::keepTitle(filePath, title);
  ClinicGuideDownloadShareContent::sharedContext()->recordDb()->updateOrInsertUrl(url, filePath, progress, state,
                                                                                  title, pid);
  if (state != DownloadTask::Downloading) RecordDownloader::downloadEnds(filePath);
}

std::shared_ptr<BlobDownloadManager> downloadManager() {
  return ClinicGuideDownloadShareContent::sharedContext()->sharaManager();
}

std::filesystem::path downloadFolder() { return BlobDownloader::downloadFolder(); }

std::optional<std::string> downloadFileName(const std::string& url) { return BlobDownloader::fileNameOf(url); }

}  // namespace LiteratureScreens
