#include "Literature/LiteratureScreens.h"

#include "Literature/ArticleDataBase.h"
#include "Literature/ClinicGuideDownloadShareContent.h"
#include "Literature/DataBase.h"
#include "Literature/LiteratureViewController.h"
#include "Literature/RecordDownloader.h"
#include "Tool/AllocDeallocViewController.h"

namespace LiteratureScreens {

std::shared_ptr<ui::ViewController> literature() {
  return AllocDeallocViewController::create<LiteratureViewController>();
}

void createDownloadRecords() { RecordDownloader::createDownFieldDb(); }

void createArticleStores() {
  auto history = DataBase::sharedDemoDB();
  history->createDataBase();
  history->createTable();
  ArticleDataBase::createDownFieldDb();
}

std::optional<base::Value> downloadRecord(const std::string& url, const std::string& pid) {
  auto records = ClinicGuideDownloadShareContent::sharedContext()->recordDb();
  if (!records->isExistUrl(url, pid)) return std::nullopt;
  return records->getInfoForUrl(url, pid);
}

std::shared_ptr<BlobDownloadManager> downloadManager() {
  return ClinicGuideDownloadShareContent::sharedContext()->sharaManager();
}

std::filesystem::path downloadFolder() { return BlobDownloader::downloadFolder(); }

std::optional<std::string> downloadFileName(const std::string& url) { return BlobDownloader::fileNameOf(url); }

}  // namespace LiteratureScreens
