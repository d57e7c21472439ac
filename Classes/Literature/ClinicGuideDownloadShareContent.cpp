#include "Literature/ClinicGuideDownloadShareContent.h"

#include "Literature/RecordDownloader.h"
#include "base/SandboxScoped.h"

std::shared_ptr<ClinicGuideDownloadShareContent> ClinicGuideDownloadShareContent::sharedContext() {
  // One per home: a fresh install starts with no open store.
  static base::SandboxScoped<ClinicGuideDownloadShareContent> context;
  return context.get([] { return std::make_shared<ClinicGuideDownloadShareContent>(); });
}

std::shared_ptr<RecordDownloader> ClinicGuideDownloadShareContent::recordDb() {
  if (!recordDb_) recordDb_ = RecordDownloader::create();
  return recordDb_;
}
