#include "Literature/RecordDownloader.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include "Literature/BlobDownloader.h"
#include "Literature/LiteratureScreens.h"
#include "References/ReferencesScreens.h"
#include "base/CheckedNumber.h"
#include "db/Database.h"
#include "db/Transaction.h"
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
  // The files the records name, by doctor ("doctor\0file"): the table read once and the folder
  // once, matched by name, however many guides they hold.
  std::unordered_set<std::string> recorded;
  auto records = database.query("select fileUrl, filePath, userid from " + std::string(statements().table));
  while (records.next()) {
    const std::string doctor = records.text("userid") + '\0';
    recorded.insert(doctor + std::filesystem::path(records.text("filePath")).filename().string());
    if (const auto name = BlobDownloader::fileNameOf(records.text("fileUrl"))) recorded.insert(doctor + *name);
  }
  if (!records.ok()) return;
  // The records the pass adds take effect together, each statement prepared once.
  std::optional<db::Transaction> together;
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
    const std::string pid = net::form::unescape(middle.substr(at + kDoctor.size()));
    const std::string address = ReferencesScreens::guideDownloadAddress(net::form::unescape(middle.substr(0, at)), pid);
    // Only a name that the guide's own address gives back is that guide's; a guide recorded
    // already keeps its record, whatever address it was fetched from; a file is a whole guide
    // only on the word of its download's record, whatever end marker an earlier revision of it
    // left in its last kilobyte: one without a record is a partial one, resumed or fetched again.
    if (BlobDownloader::fileNameOf(address) != name || recorded.contains(pid + '\0' + name) ||
        !BlobDownloader::isWholePdf(entry.path()) || !net::ResumeRecord::vouchesWhole(entry.path()))
      continue;
    if (!together) together.emplace(database);
    database.execute(std::string(statements().insert), address, entry.path().string(), 1.0,
                     static_cast<int>(ClinicGuideModel::Done), name, pid);
  }
  if (together) together->commit();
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
      .byDoctor = "CREATE INDEX IF NOT EXISTS downloadFileByDoctor ON downloadFile (userid, state)",
      .existsByTitle = false,
  };
  return guides;
}

std::shared_ptr<ClinicGuideModel> RecordDownloader::modelOf(const Row& row, bool finished) {
  auto model = std::make_shared<ClinicGuideModel>();
  model->title = row.title;
  if (finished) {
    model->fileUrl = row.filePath;
    return model;
  }
  model->restore(base::checkedNumber<float>(row.progree, base::NumberReading::Leading).value_or(0.0f),
                 DownloadTask::Downloading);
  model->fileUrl = row.fileUrl;
  return model;
}

std::vector<std::shared_ptr<ClinicGuideModel>> RecordDownloader::downloadedPdf() {
  std::vector<std::shared_ptr<ClinicGuideModel>> models;
  for (const auto& row : rows(true)) models.push_back(modelOf(row, true));
  return models;
}

std::vector<std::shared_ptr<ClinicGuideModel>> RecordDownloader::downloadingPdf() {
  std::vector<std::shared_ptr<ClinicGuideModel>> models;
  for (const auto& row : rows(false)) models.push_back(modelOf(row, false));
  return models;
}
