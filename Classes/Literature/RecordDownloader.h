#pragma once
// The download records of the clinical-guide PDFs ("downloadfile.sqlite"), keyed by the
// download address.

#include <memory>

#include "Literature/DownloadRecordStore.h"

class RecordDownloader : public DownloadRecordStore {
 public:
  static std::shared_ptr<RecordDownloader> create();
  // Run once per launch: opens or creates the file and its table.
  static std::shared_ptr<db::Database> createDownFieldDb();

 private:
  RecordDownloader();
  static const Statements& statements();
};
