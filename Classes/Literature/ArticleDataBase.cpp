#include "Literature/ArticleDataBase.h"

ArticleDataBase::ArticleDataBase() : DownloadRecordStore(statements()) {}

std::shared_ptr<ArticleDataBase> ArticleDataBase::create() {
  return std::shared_ptr<ArticleDataBase>(new ArticleDataBase());
}

std::shared_ptr<db::Database> ArticleDataBase::createDownFieldDb() {
  return DownloadRecordStore::createDownFieldDb(statements());
}

const DownloadRecordStore::Statements& ArticleDataBase::statements() {
  static const Statements articles{
      .file = "articledownloadfile.sqlite",
      .table = "articledownloadfile",
      .create = "CREATE TABLE 'articledownloadfile' ('id' INTEGER PRIMARY KEY AUTOINCREMENT  NOT NULL ,fileUrl "
                "text,filePath text,progree real,title text,userid text,state integer)",
      .exists = "select * from articledownloadfile where title = ? AND userid = ?",
      .info = "select * from articledownloadfile where fileUrl = ? AND userid = ?",
      .update = "update articledownloadfile set progree = ? , state = ? where fileUrl = ? AND userid = ?",
      .insert = "insert into articledownloadfile (fileUrl,filePath,progree,state,title,userid) values (?,?,?,?,?,?)",
      .existsByTitle = true,
  };
  return articles;
}
