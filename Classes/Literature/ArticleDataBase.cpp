/*
 * Supplies the file name and the SQL for the full-text download records and leaves the database
 * work to DownloadRecordStore. The constructor and createDownFieldDb use the same statements(), so
 * the table created and the table queried cannot differ. The two lists turn the store's rows into
 * articleDetailMode objects, and finishedFileOf searches the finished ones.
 */
#include "Literature/ArticleDataBase.h"

#include <filesystem>
#include <system_error>

#include "Literature/articleDetailMode.h"

ArticleDataBase::ArticleDataBase() : DownloadRecordStore(statements()) {}

std::shared_ptr<ArticleDataBase> ArticleDataBase::create() {
  return std::shared_ptr<ArticleDataBase>(new ArticleDataBase());
}

std::shared_ptr<db::Database> ArticleDataBase::createDownFieldDb() {
  // A full text's file name does not say which record it is, so a store started anew
  // stays empty.
  return DownloadRecordStore::createDownFieldDb(statements()).database;
}

// Built on first use and kept for the life of the program, so the returned reference stays valid.
// update and insert take their six values in the same order, ending with title and userid; a
// change to one must keep that order in step with the other.
const DownloadRecordStore::Statements& ArticleDataBase::statements() {
  static const Statements articles{
      .file = "articledownloadfile.sqlite",
      .table = "articledownloadfile",
      .create = "CREATE TABLE 'articledownloadfile' ('id' INTEGER PRIMARY KEY AUTOINCREMENT  NOT NULL ,fileUrl "
                "text,filePath text,progree real,title text,userid text,state integer)",
      .exists = "select * from articledownloadfile where title = ? AND userid = ?",
      .update = "update articledownloadfile set fileUrl = ? , filePath = ? , progree = ? , state = ? where title = ? "
                "AND userid = ?",
      .insert = "insert into articledownloadfile (fileUrl,filePath,progree,state,title,userid) values (?,?,?,?,?,?)",
      .byDoctor = "CREATE INDEX IF NOT EXISTS articledownloadfileByDoctor ON articledownloadfile (userid, state)",
      .existsByTitle = true,
  };
  return articles;
}

// The model's fileUrl receives the row's local filePath, not the fileUrl column.
std::shared_ptr<articleDetailMode> ArticleDataBase::modelOf(const Row& row) {
  auto model = std::make_shared<articleDetailMode>();
  model->Title = row.title;
  model->fileUrl = row.filePath;
  return model;
}

namespace {

std::vector<std::shared_ptr<articleDetailMode>> modelsOf(const std::vector<DownloadRecordStore::Row>& rows) {
  std::vector<std::shared_ptr<articleDetailMode>> models;
  for (const auto& row : rows) models.push_back(ArticleDataBase::modelOf(row));
  return models;
}

}  // namespace

std::vector<std::shared_ptr<articleDetailMode>> ArticleDataBase::downloadedPdf() { return modelsOf(rows(true)); }

std::vector<std::shared_ptr<articleDetailMode>> ArticleDataBase::downloadingPdf() { return modelsOf(rows(false)); }

std::string ArticleDataBase::finishedFileOf(const std::string& title) {
  std::string file;
  for (const auto& model : downloadedPdf()) {
    std::error_code error;
    // With an error_code the check returns false for an unreadable path instead of throwing, so
    // such a record is passed over.
    if (model->Title == title && !model->fileUrl.empty() && std::filesystem::is_regular_file(model->fileUrl, error))
      file = model->fileUrl;
  }
  return file;
}
