#include "Literature/ClinicGuideDownloadShareContent.h"

#include "Literature/ArticleDataBase.h"
#include "Literature/BlobDownloadManager.h"
#include "Literature/RecordDownloader.h"
#include "base/SandboxScoped.h"

std::shared_ptr<ClinicGuideDownloadShareContent> ClinicGuideDownloadShareContent::sharedContext() {
  // One per home: a fresh install starts with no open store.
  static base::SandboxScoped<ClinicGuideDownloadShareContent> context;
  return context.get([] { return std::make_shared<ClinicGuideDownloadShareContent>(); });
}

std::shared_ptr<BlobDownloadManager> ClinicGuideDownloadShareContent::sharaManager() {
  if (!sharaManager_) {
    sharaManager_ = BlobDownloadManager::sharedInstance();
    sharaManager_->setMaxConcurrentDownloads(kMaxConcurrentDownloads);
  }
  return sharaManager_;
}

std::shared_ptr<RecordDownloader> ClinicGuideDownloadShareContent::recordDb() {
  if (!recordDb_) recordDb_ = RecordDownloader::create();
  return recordDb_;
}

std::shared_ptr<ArticleDataBase> ClinicGuideDownloadShareContent::artDataBase() {
  if (!artDataBase_) artDataBase_ = ArticleDataBase::create();
  return artDataBase_;
}
