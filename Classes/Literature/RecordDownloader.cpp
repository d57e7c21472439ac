#include "Literature/RecordDownloader.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "Literature/BlobDownloader.h"
#include "Literature/LiteratureScreens.h"
#include "References/ReferencesScreens.h"
#include "base/CheckedNumber.h"
#include "db/Database.h"
#include "net/FormEncoding.h"
#include "net/ResumeRecord.h"

RecordDownloader::RecordDownloader() : DownloadRecordStore(statements()) {}

std::shared_ptr<RecordDownloader> RecordDownloader::create() {
  return std::shared_ptr<RecordDownloader>(new RecordDownloader());
}

std::shared_ptr<db::Database> RecordDownloader::createDownFieldDb() {
  auto database = DownloadRecordStore::createDownFieldDb(statements()).database;
  if (database) relistFolder(*database);
  return database;
}

void RecordDownloader::relistFolder(db::Database& database) {
  constexpr std::string_view kDoctor = "&userid=";
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator(LiteratureScreens::downloadFolder(), failed)) {
    // A guide's file is named "id=<guide>&userid=<doctor>.pdf" after its address.
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("id=") || !name.ends_with(".pdf") || entry.is_symlink(failed) ||
        !entry.is_regular_file(failed))
      continue;
    const std::string_view middle = std::string_view(name).substr(3, name.size() - 7);
    const std::size_t at = middle.rfind(kDoctor);
    if (at == std::string_view::npos || at == 0 || at + kDoctor.size() == middle.size()) continue;
    // The id and the doctor stand escaped in the address, and so in the name.
    ClinicGuideModel guide;
    guide.id = net::form::unescape(middle.substr(0, at));
    const std::string pid = net::form::unescape(middle.substr(at + kDoctor.size()));
    ReferencesScreens::setUpGuideTask(guide, pid);
    // Only a name that the guide's own address gives back is that guide's; a guide recorded
    // already keeps its record, whatever address it was fetched from; a file is a whole guide
    // only on the word of its download's record, whatever end marker an earlier revision of it
    // left in its last kilobyte: one without a record is a partial one, resumed or fetched again.
    if (guide.taskName != name) continue;
    const auto recorded = recordsOf(database, statements().table, guide.downloadurl, pid);
    if (!recorded || !recorded->empty() || !BlobDownloader::isWholePdf(entry.path()) ||
        !net::ResumeRecord::vouchesWhole(entry.path()))
      continue;
    database.execute(std::string(statements().insert), guide.downloadurl, entry.path().string(), 1.0,
                     static_cast<int>(ClinicGuideModel::Done), name, pid);
  }
}

const DownloadRecordStore::Statements& RecordDownloader::statements() {
  static const Statements guides{
      .file = "downloadfile.sqlite",
      .table = "downloadFile",
      .create = "CREATE TABLE 'downloadFile' ('id' INTEGER PRIMARY KEY AUTOINCREMENT  NOT NULL ,fileUrl text,filePath "
                "text,progree real,title text,userid text,state integer)",
      .exists = "",
      .update = "update downloadFile set fileUrl = ? , progree = ? , state = ? where rowid = ?",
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
    model->restore(base::checkedNumber<float>(row.progree, base::NumberReading::Leading).value_or(0.0f),
                   DownloadTask::Downloading);
    model->fileUrl = row.fileUrl;
    models.push_back(std::move(model));
  }
  return models;
}
