#include "db/StartAnew.h"

#include <string>
#include <system_error>

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Log.h"

namespace db {

bool setAside(const std::filesystem::path& path) {
  const auto stamp = std::to_string(static_cast<long long>(base::Clock::current().wallNow() * 1000));
  const auto aside = base::files::moveAsideInHome(path, ".corrupt-" + stamp);
  if (!aside) {
    base::logError() << "db: " << path.string() << " is damaged and cannot be moved aside; it is not used";
    return false;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    auto extra = path;
    extra += suffix;
    base::files::removeFileInHome(extra);
  }
  base::logError() << "db: " << path.string() << " is damaged; moved aside to " << *aside << " and started anew";
  return true;
}

std::shared_ptr<Database> openOrStartAnew(const std::filesystem::path& path,
                                          const std::function<bool(Database&, bool isNew)>& prepare,
                                          bool& damaged) {
  damaged = false;
  std::error_code error;
  const bool isNew = !std::filesystem::exists(std::filesystem::symlink_status(path, error));
  auto database = Database::openAtPath(path);
  if (database && prepare(*database, isNew)) return database;
  database.reset();
  // A store whose folder cannot be reached (a link out of the home on the way) is nobody's to judge.
  if (!base::files::resolvedPath(path)) return nullptr;
  damaged = true;
  if (!setAside(path)) return nullptr;
  database = Database::openAtPath(path);
  if (database && prepare(*database, true)) return database;
  return nullptr;
}

std::shared_ptr<Database> openOrStartAnew(const std::filesystem::path& path,
                                          const std::function<bool(Database&)>& prepare, bool& damaged) {
  return openOrStartAnew(path, [&prepare](Database& database, bool) { return prepare(database); }, damaged);
}

}  // namespace db
