#include "base/Paths.h"

#include <cstdlib>
#include <mutex>
#include <set>
#include <system_error>

#include <unistd.h>

#include "base/Files.h"
#include "base/Log.h"

namespace base {

namespace paths {
namespace {
std::mutex homeMutex;
fs::path& overrideHome() {
  static fs::path p;
  return p;
}

fs::path environmentHome() {
  if (const char* env = std::getenv("DOCTOR_APP_HOME"); env && *env) return env;
  const char* user = std::getenv("HOME");
  fs::path base = (user && *user) ? fs::path(user) : fs::temp_directory_path();
  return base / ".local" / "share" / "doctor-app";
}

// The folders made or found since the home was last set: each is looked at on the disk
// once, not at every call.
std::set<fs::path>& ensuredFolders() {
  static std::set<fs::path> folders;
  return folders;
}

fs::path ensure(const fs::path& p) {
  {
    std::lock_guard lock(homeMutex);
    if (ensuredFolders().contains(p)) return p;
  }
  if (!files::createDirectories(p)) {
    logOnce(LogLevel::Error, "mkdir:" + p.string(), "cannot create " + p.string());
    return p;
  }
  std::lock_guard lock(homeMutex);
  ensuredFolders().insert(p);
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
  static Bundle bundle;
  return bundle;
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
