#pragma once
// The guides' download context of the installation: the one store of guide PDF downloads
// that every screen asks about a guide's file.

#include <memory>

class RecordDownloader;

class ClinicGuideDownloadShareContent {
 public:
  // The context of this installation, made once.
  static std::shared_ptr<ClinicGuideDownloadShareContent> sharedContext();

  // The download records ("downloadfile.sqlite"), opened on first use.
  std::shared_ptr<RecordDownloader> recordDb();

 private:
  std::shared_ptr<RecordDownloader> recordDb_;
};
