#include "Literature/DownloadRecordStore.h"

#include <utility>

#include "Account/DoctorInfo.h"
#include "Literature/BlobDownloader.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "db/Database.h"
#include "db/StartAnew.h"

DownloadRecordStore::DownloadRecordStore(const Statements& statements) : statements_(statements) {}

DownloadRecordStore::~DownloadRecordStore() = default;

std::filesystem::path DownloadRecordStore::pathOf(std::string_view file) {
  return base::paths::documents() / std::string(file);
}

std::filesystem::path DownloadRecordStore::getPath() const { return pathOf(statements_.file); }

namespace {

bool& startedAnewFlag() {
  static bool startedAnew = false;
  return startedAnew;
}

}  // namespace

std::shared_ptr<db::Database> DownloadRecordStore::createDownFieldDb(const Statements& statements,
                                                                     bool& startedAnew) {
  const std::string table(statements.table);
  auto prepare = [&](db::Database& database) {
    if (!database.hasTable(table) && !database.execute(std::string(statements.create))) return false;
    // A damaged file may still name its table: its pages must read, and the table must hold
    // the columns the statements name.
    auto check = database.query("PRAGMA quick_check");
    if (!check.next() || check.text(0) != "ok") return false;
    return database.query("select fileUrl, filePath, progree, title, userid, state from " + table + " limit 0").ok();
  };
  auto database = db::openOrStartAnew(pathOf(statements.file), prepare, startedAnew);
  if (startedAnew) startedAnewFlag() = true;
  return database;
}

bool DownloadRecordStore::takeStartedAnew() { return std::exchange(startedAnewFlag(), false); }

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
  const std::string table(statements_.table);
  const std::string where = byAddress ? " where fileUrl = ? AND userid = ?" : " where filePath = ? AND userid = ?";
  std::vector<std::string> files;
  for (auto rows = database->query("select filePath from " + table + where, key, userid); rows.next();)
    files.push_back(rows.text("filePath"));
  if (!database->execute("delete from " + table + where, key, userid)) return false;
  for (const auto& file : files) removeUnrecordedFile(*database, file);
  return true;
}

void DownloadRecordStore::removeUnrecordedFile(db::Database& database, const std::string& file) {
  // Only a file of the download folder goes, and only when no other record (of any doctor)
  // still names it.
  const std::filesystem::path path(file);
  const auto folder = BlobDownloader::downloadFolder();
  if (path.parent_path() != folder || path.filename().empty() || path.filename() == "." || path.filename() == "..")
    return;
  auto others = database.query("select count(*) from " + std::string(statements_.table) + " where filePath = ?", file);
  if (!others.next() || others.integer(0) != 0) return;
  base::files::remove(path);
}
