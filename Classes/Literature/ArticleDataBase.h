#pragma once
// The download records of the literature full texts ("articledownloadfile.sqlite"); a
// record is looked for by the document's title.

#include <memory>

#include "Literature/DownloadRecordStore.h"

class ArticleDataBase : public DownloadRecordStore {
 public:
  static std::shared_ptr<ArticleDataBase> create();
  // Run once per launch: opens or creates the file and its table.
  static std::shared_ptr<db::Database> createDownFieldDb();

 private:
  ArticleDataBase();
  static const Statements& statements();
};
