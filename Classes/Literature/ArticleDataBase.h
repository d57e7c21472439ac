#pragma once
// The download records of the literature full texts ("articledownloadfile.sqlite"); a
// record is looked for by the document's title.

#include <memory>
#include <string>
#include <vector>

#include "Literature/DownloadRecordStore.h"

struct articleDetailMode;

class ArticleDataBase : public DownloadRecordStore {
 public:
  static std::shared_ptr<ArticleDataBase> create();
  // Run once per launch: opens or creates the file and its table.
  static std::shared_ptr<db::Database> createDownFieldDb();

  // The signed-in doctor's finished downloads: title and local file (`fileUrl`).
  std::vector<std::shared_ptr<articleDetailMode>> downloadedPdf();
  // The signed-in doctor's unfinished downloads: title and local file (`fileUrl`).
  std::vector<std::shared_ptr<articleDetailMode>> downloadingPdf();
  // The model of a row of either list, as those make it.
  static std::shared_ptr<articleDetailMode> modelOf(const Row& row);
  // The local file of the signed-in doctor's finished download of `title` that is still on
  // the device (the last such record wins); empty when there is none.
  std::string finishedFileOf(const std::string& title);

 private:
  ArticleDataBase();
  static const Statements& statements();
};
