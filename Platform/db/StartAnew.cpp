#include "db/StartAnew.h"

#include <string>
#include <system_error>

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"

namespace db {

bool setAside(const std::filesystem::path& path) {
  const auto home = base::paths::homeLocation();
  auto stamp = std::to_string(static_cast<long long>(base::Clock::current().wallNow() * 1000));
  const std::string aside = path.filename().string() + ".corrupt-" + stamp;
  if (!base::files::renameRegularFileInside(home, path, aside)) return false;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    auto extra = path;
    extra += suffix;
    base::files::removeRegularFileInside(home, extra);
  }
  base::logError() << "db: " << path.string() << " is damaged; moved aside to " << aside << " and started anew";
  return true;
}

std::shared_ptr<Database> openOrStartAnew(const std::filesystem::path& path,
                                          const std::function<bool(Database&, bool isNew)>& prepare,
                                          bool& startedAnew) {
  startedAnew = false;
  std::error_code error;
  const bool isNew = !std::filesystem::exists(std::filesystem::symlink_status(path, error));
  auto database = Database::openAtPath(path);
  if (database && prepare(*database, isNew)) return database;
  database.reset();
  if (!setAside(path)) return nullptr;
  startedAnew = true;
  database = Database::openAtPath(path);
  if (database && prepare(*database, true)) return database;
  return nullptr;
}

std::shared_ptr<Database> openOrStartAnew(const std::filesystem::path& path,
                                          const std::function<bool(Database&)>& prepare, bool& startedAnew) {
  return openOrStartAnew(path, [&prepare](Database& database, bool) { return prepare(database); }, startedAnew);
}

}  // namespace db
