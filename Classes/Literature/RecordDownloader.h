#pragma once
// The download records of the clinical-guide PDFs ("downloadfile.sqlite"), found by the
// guide's file (named after the guide and the doctor), whatever address it came from.

#include <memory>
#include <vector>

#include "Literature/DownloadRecordStore.h"

struct ClinicGuideModel;

class RecordDownloader : public DownloadRecordStore {
 public:
  static std::shared_ptr<RecordDownloader> create();
  // Run once per launch: opens or creates the file and its table. A damaged file is moved
  // aside. The store lists again the whole guide PDFs the download folder holds that it has no
  // record of (one started anew, or one that could not write a download's record): their names
  // say the guide and the doctor; their title is the file's name. Only a file whose download's
  // record says it is whole (net::ResumeRecord::vouchesWhole) is.
  static std::shared_ptr<db::Database> createDownFieldDb();

  // The signed-in doctor's finished downloads: title and local file (`fileUrl`).
  std::vector<std::shared_ptr<ClinicGuideModel>> downloadedPdf();
  // The signed-in doctor's unfinished downloads: title, progress and download address (`fileUrl`).
  std::vector<std::shared_ptr<ClinicGuideModel>> downloadingPdf();
  // The model of a row of the finished or the unfinished downloads, as those make it.
  static std::shared_ptr<ClinicGuideModel> modelOf(const Row& row, bool finished);

 private:
  RecordDownloader();
  static const Statements& statements();
  static void relistFolder(db::Database& database);
};
