#include "Literature/RecordDownloader.h"

#include <cstdlib>

#include "References/ReferencesScreens.h"

RecordDownloader::RecordDownloader() : DownloadRecordStore(statements()) {}

std::shared_ptr<RecordDownloader> RecordDownloader::create() {
  return std::shared_ptr<RecordDownloader>(new RecordDownloader());
}

std::shared_ptr<db::Database> RecordDownloader::createDownFieldDb() {
  return DownloadRecordStore::createDownFieldDb(statements());
}

const DownloadRecordStore::Statements& RecordDownloader::statements() {
  static const Statements guides{
      .file = "downloadfile.sqlite",
      .table = "downloadFile",
      .create = "CREATE TABLE 'downloadFile' ('id' INTEGER PRIMARY KEY AUTOINCREMENT  NOT NULL ,fileUrl text,filePath "
                "text,progree real,title text,userid text,state integer)",
      .exists = "select * from downloadFile where fileUrl = ? AND userid = ?",
      .info = "select * from downloadFile where fileUrl = ? AND userid = ?",
      .update = "update downloadFile set progree = ? , state = ? where fileUrl = ? AND userid = ?",
      .insert = "insert into downloadFile (fileUrl,filePath,progree,state,title,userid) values (?,?,?,?,?,?)",
      .finished = "select * from downloadFile where state = 2 AND userid = ?",
      .unfinished = "select * from downloadFile where state = 1 AND userid = ?",
      .existsByTitle = false,
  };
  return guides;
}

std::vector<std::shared_ptr<ClinicGuideModel>> RecordDownloader::downloadedPdf() {
  std::vector<std::shared_ptr<ClinicGuideModel>> models;
  for (const auto& row : rows(true)) {
    auto model = std::make_shared<ClinicGuideModel>();
    model->title = row.title;
    model->fileUrl = row.filePath;
    models.push_back(std::move(model));
  }
  return models;
}

std::vector<std::shared_ptr<ClinicGuideModel>> RecordDownloader::downloadingPdf() {
  std::vector<std::shared_ptr<ClinicGuideModel>> models;
  for (const auto& row : rows(false)) {
    auto model = std::make_shared<ClinicGuideModel>();
    model->title = row.title;
    model->progress = std::strtof(row.progree.c_str(), nullptr);
    model->fileUrl = row.fileUrl;
    models.push_back(std::move(model));
  }
  return models;
}
