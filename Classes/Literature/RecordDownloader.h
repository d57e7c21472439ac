#pragma once
// The download records of the clinical-guide PDFs ("downloadfile.sqlite"), found by the
// guide's file (named after the guide and the doctor), whatever address it came from.

#include <memory>
#include <string>
#include <vector>

#include "Literature/DownloadRecordStore.h"

struct ClinicGuideModel;

class RecordDownloader : public DownloadRecordStore {
 public:
  static std::shared_ptr<RecordDownloader> create();
  // Run once per launch: opens or creates the file and its table. A damaged file is moved
  // aside. The store lists again the whole guide PDFs the download folder holds that it has no
  // record of (one started anew, or one that could not write a download's record): their names
  // say the guide and the doctor; their title is the one kept beside the file (GuideTitle), or,
  // for a file of an older start that kept none, the file's name until the server's list names
  // it (retitle). Only a file whose download's record says it is whole
  // (net::ResumeRecord::vouchesWhole) is.
  static std::shared_ptr<db::Database> createDownFieldDb();

  // Keeps the guide's title beside its file in the download folder, with its record: one the
  // storage refuses is told to the doctor as the record's (StoreNotice), and kept at the next
  // record.
  static void keepTitle(const std::string& filePath, const std::string& title);
  // The server's list names the guide whose file the address `url` is fetched into `title`:
  // the doctor's records of that file listed again under the file's name take it, and the file
  // keeps it.
  void retitle(const std::string& url, const std::string& title, const std::string& userid);
  // Whether a record's title is only its file's name: listed again from its file, the title not
  // known yet.
  static bool isUntitled(const std::string& title, const std::string& filePath, const std::string& fileUrl);

  // The signed-in doctor's finished downloads: title and local file (`fileUrl`).
  std::vector<std::shared_ptr<ClinicGuideModel>> downloadedPdf();
  // The signed-in doctor's unfinished downloads: title, progress and download address (`fileUrl`).
  std::vector<std::shared_ptr<ClinicGuideModel>> downloadingPdf();
  // A download of the file `filePath` begins, or ends (done, stopped or failed): what it touches
  // in the download folder is noted for as long as it runs (DownloadRecordStore::changeBegins).
  static void downloadBegins(const std::string& filePath);
  static void downloadEnds(const std::string& filePath);
  // The model of a row of the finished or the unfinished downloads, as those make it; a guide
  // whose title is not known yet is named by its number ("临床指南(编号8)"), never by its file.
  static std::shared_ptr<ClinicGuideModel> modelOf(const Row& row, bool finished);

 private:
  RecordDownloader();
  static const Statements& statements();
  // Whether the folder was listed again whole: its names read one at a time, each finding its
  // records through the index of paths (a store that could not take that index is listed at a
  // later start), what it added recorded, and the guides recorded done whose document it no longer
  // holds made idle (progress 0). Given `names` (an ended process's note of what its changes
  // touched), the same of their documents alone.
  static bool relistFolder(db::Database& database, const std::set<std::string>* names);
  // Whether the records still match the guides' documents the names of the folder belong to: a
  // whole one (its resume record vouching for it) recorded, one not there recorded done by none.
  static bool filesHold(db::Database& database, const std::set<std::string>& names);
};
