#include "db/StartAnew.h"

#include <string>
#include <system_error>

#include "base/Clock.h"
#include "base/Log.h"

namespace db {

std::shared_ptr<Database> openOrStartAnew(const std::filesystem::path& path,
                                          const std::function<bool(Database&)>& prepare, bool& startedAnew) {
  startedAnew = false;
  auto database = Database::openAtPath(path);
  if (database && prepare(*database)) return database;
  database.reset();
  // Only a damaged file goes aside; a folder or a device in its place is nobody's store.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) return nullptr;
  auto stamp = std::to_string(static_cast<long long>(base::Clock::current().wallNow() * 1000));
  auto aside = path;
  aside += ".corrupt-" + stamp;
  std::filesystem::rename(path, aside, ec);
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    auto extra = path;
    extra += suffix;
    std::filesystem::remove(extra, ec);
  }
  base::logError() << "db: " << path.string() << " is damaged; moved aside to " << aside.filename().string()
                   << " and started anew";
  startedAnew = true;
  database = Database::openAtPath(path);
  if (database && prepare(*database)) return database;
  return nullptr;
}

}  // namespace db
