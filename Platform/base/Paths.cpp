#include "base/Paths.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "base/Files.h"
#include "base/Log.h"

namespace base {

namespace paths {
namespace {
// The home's state is never destroyed: a thread may ask for the home (a picture decoding off
// the main thread) while the process ends and its other objects go.
std::mutex homeMutex;
fs::path& overrideHome() {
  static auto* p = new fs::path;
  return *p;
}

fs::path homeFromEnvironment(const char* appHome, const char* user) {
  if (appHome && *appHome) return appHome;
  fs::path base = (user && *user) ? fs::path(user) : fs::temp_directory_path();
  return base / ".local" / "share" / "doctor-app";
}

// The home the environment names, worked out again only when the variables it comes from
// change (callers hold homeMutex).
const fs::path& environmentHome() {
  static auto* appHomeWasKept = new std::string;
  static auto* userWasKept = new std::string;
  static auto* homeKept = new std::optional<fs::path>;
  std::string& appHomeWas = *appHomeWasKept;
  std::string& userWas = *userWasKept;
  std::optional<fs::path>& home = *homeKept;
  const char* appHome = std::getenv("DOCTOR_APP_HOME");
  const char* user = std::getenv("HOME");
  const std::string_view appHomeNow = appHome ? appHome : "", userNow = user ? user : "";
  // Without either variable the home follows the temporary folder, which is not kept.
  if (!home || appHomeNow != appHomeWas || userNow != userWas || (appHomeNow.empty() && userNow.empty())) {
    home = homeFromEnvironment(appHome, user);
    appHomeWas = appHomeNow;
    userWas = userNow;
  }
  return *home;
}

// The folders made or found since the home was last set: each is looked at on the disk
// once, not at every call.
std::set<std::string, std::less<>>& ensuredFolders() {
  static auto* folders = new std::set<std::string, std::less<>>;
  return *folders;
}

fs::path ensure(const fs::path& p) {
  {
    std::lock_guard lock(homeMutex);
    if (ensuredFolders().contains(p.native())) return p;
  }
  // A link standing where the home keeps a folder, put there by others, is moved aside for a
  // folder of the home's own.
  if (!files::createHomeFolder(p)) {
    logOnce(LogLevel::Error, "mkdir:" + p.string(), "cannot create " + p.string());
    return p;
  }
  std::lock_guard lock(homeMutex);
  ensuredFolders().insert(p.native());
  return p;
}
}  // namespace

fs::path homeLocation() {
  std::lock_guard lock(homeMutex);
  return overrideHome().empty() ? environmentHome() : overrideHome();
}
fs::path home() { return ensure(homeLocation()); }
fs::path documents() { return ensure(home() / "Documents"); }
fs::path library() { return ensure(home() / "Library"); }
fs::path preferences() { return ensure(home() / "Library" / "Preferences"); }
fs::path caches() { return ensure(home() / "Library" / "Caches"); }
fs::path tmp() { return ensure(home() / "tmp"); }
fs::path cacheFolder(const std::string& name) { return ensure(caches() / name); }

void setHome(const fs::path& h) {
  std::lock_guard lock(homeMutex);
  overrideHome() = h;
  ensuredFolders().clear();
}
}  // namespace paths

namespace {
std::filesystem::path executableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path findResources() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("DOCTOR_APP_RESOURCES"); env && *env) return env;
  std::error_code ec;
  // Next to the executable, or up the tree from a build folder to the source tree.
  for (fs::path dir = executableDir(); !dir.empty(); dir = dir.parent_path()) {
    if (fs::is_directory(dir / "Resources", ec) && fs::exists(dir / "Resources" / "Info.json", ec)) return dir / "Resources";
    if (dir == dir.parent_path()) break;
  }
#ifdef DOCTOR_SOURCE_DIR
  return fs::path(DOCTOR_SOURCE_DIR) / "Resources";
#else
  return fs::current_path(ec) / "Resources";
#endif
}
}  // namespace

Bundle::Bundle() : root_(findResources()) {}

Bundle& Bundle::main() {
  // Never destroyed, as the home: read off the main thread until the process ends.
  static auto* bundle = new Bundle;
  return *bundle;
}

void Bundle::setResourcePath(const std::filesystem::path& root) { root_ = root.empty() ? findResources() : root; }

std::optional<std::filesystem::path> Bundle::pathForResource(const std::string& name, const std::string& extension) const {
  if (name.empty()) return std::nullopt;
  std::filesystem::path rel(extension.empty() ? name : name + "." + extension);
  // Resource names never leave the bundle.
  for (const auto& part : rel)
    if (part == "..") return std::nullopt;
  if (rel.is_absolute()) return std::nullopt;
  std::error_code ec;
  auto full = root_ / rel;
  if (std::filesystem::is_regular_file(full, ec)) return full;
  return std::nullopt;
}

}  // namespace base
