/*
 * Each accessor builds its object on the first call and returns the same one afterwards, so
 * callers share one manager and two record stores. The first request for the manager also installs
 * a stop handler, which corrects the stores already open and opens none itself.
 */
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
    std::weak_ptr<ClinicGuideDownloadShareContent> weak = weak_from_this();
    // The capture is weak because the context owns the manager: a strong one would let the handler
    // keep its own owner alive.
    sharaManager_->setStopHandler([weak] {
      auto context = weak.lock();
      if (!context) return;
      if (context->recordDb_) context->pauseStopped(*context->recordDb_);
      if (context->artDataBase_) context->pauseStopped(*context->artDataBase_);
    });
  }
  return sharaManager_;
}

void ClinicGuideDownloadShareContent::pauseStopped(DownloadRecordStore& store) {
  // Asking through the accessor, not the field, makes sure a manager with its limit and handler
  // exists before the store is checked.
  auto manager = sharaManager();
  store.pauseStopped([&](const std::string& url) { return manager->isDownloading(url); });
}

std::shared_ptr<RecordDownloader> ClinicGuideDownloadShareContent::recordDb() {
  if (!recordDb_) recordDb_ = RecordDownloader::create();
  return recordDb_;
}

std::shared_ptr<ArticleDataBase> ClinicGuideDownloadShareContent::artDataBase() {
  if (!artDataBase_) artDataBase_ = ArticleDataBase::create();
  return artDataBase_;
}
