#include "Literature/DownloadRecordStore.h"

#include "Account/DoctorInfo.h"
#include "base/Paths.h"
#include "db/Database.h"

DownloadRecordStore::DownloadRecordStore(const Statements& statements) : statements_(statements) {}

DownloadRecordStore::~DownloadRecordStore() = default;

std::filesystem::path DownloadRecordStore::pathOf(std::string_view file) {
  return base::paths::documents() / std::string(file);
}

std::filesystem::path DownloadRecordStore::getPath() const { return pathOf(statements_.file); }

std::shared_ptr<db::Database> DownloadRecordStore::createDownFieldDb(const Statements& statements) {
  auto database = db::Database::openAtPath(pathOf(statements.file));
  if (database && !database->hasTable(std::string(statements.table))) database->execute(std::string(statements.create));
  return database;
}

std::shared_ptr<db::Database> DownloadRecordStore::db() {
  if (!db_) db_ = db::Database::openAtPath(getPath());
  return db_;
}

bool DownloadRecordStore::isExistUrl(const std::string& key, const std::string& userid) {
  auto database = db();
  if (!database) return false;
  return database->query(std::string(statements_.exists), key, userid).next();
}

std::optional<base::Value> DownloadRecordStore::getInfoForUrl(const std::string& fileUrl, const std::string& userid) {
  auto database = db();
  if (!database) return std::nullopt;
  auto rows = database->query(std::string(statements_.info), fileUrl, userid);
  if (!rows.next()) return std::nullopt;
  return base::Value{{"filePath", rows.text("filePath")},
                     // A progress that is no number (a text the column kept) says nothing.
                     {"progree", rows.value("progree").is_number() ? base::Value(rows.real("progree")) : base::Value()},
                     {"state", rows.integer("state")},
                     {"title", rows.text("title")},
                     {"userid", rows.text("userid")}};
}

int DownloadRecordStore::updateOrInsertUrl(const std::string& fileUrl, const std::string& filePath, double progree,
                                           int state, const std::string& title, const std::string& userid) {
  // Progress is kept at single precision: 0.3 reads back as 0.30000001192...
  const double stored = static_cast<double>(static_cast<float>(progree));
  if (isExistUrl(statements_.existsByTitle ? title : fileUrl, userid)) {
    auto database = db();
    if (!database) return 0;
    if (statements_.existsByTitle)
      database->execute(std::string(statements_.update), fileUrl, filePath, stored, state, title, userid);
    else
      database->execute(std::string(statements_.update), stored, state, fileUrl, userid);
    return 0;
  }
  if (auto database = db::Database::openAtPath(getPath()))
    database->execute(std::string(statements_.insert), fileUrl, filePath, stored, state, title, userid);
  return 0;
}

std::vector<DownloadRecordStore::Row> DownloadRecordStore::rows(bool finished) {
  std::vector<Row> found;
  auto database = db::Database::openAtPath(getPath());
  if (!database) return found;
  const std::string pid = DoctorInfo::doctorInfo().pid;
  auto result = database->query(std::string(finished ? statements_.finished : statements_.unfinished), pid);
  while (result.next())
    found.push_back({result.text("fileUrl"), result.text("filePath"), result.text("title"), result.text("progree")});
  return found;
}

bool DownloadRecordStore::deleteRecord(const std::string& key, bool byAddress, const std::string& userid) {
  auto database = db::Database::openAtPath(getPath());
  if (!database) return false;
  std::string statement = "delete from ";
  statement += statements_.table;
  statement += byAddress ? " where fileUrl = ? AND userid = ?" : " where filePath = ? AND userid = ?";
  return database->execute(statement, key, userid);
}
