#include "services/im/StoredPaths.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Files.h"
#include "base/Paths.h"

namespace services::im::storedPaths {

namespace {

namespace fs = std::filesystem;

// The folders a home holds, as every version of the application made them.
constexpr std::array<std::string_view, 3> kHomeFolders = {"Library", "Documents", "tmp"};

// The home as it is named now, made absolute and normal, with no empty last part.
fs::path homeNow() {
  std::error_code failed;
  fs::path home = fs::absolute(base::paths::homeLocation(), failed).lexically_normal();
  if (home.has_parent_path() && home.filename().empty()) home = home.parent_path();
  return home;
}

// `path` relative to `home`, when it lies in it.
std::optional<fs::path> inside(const fs::path& path, const fs::path& home) {
  std::error_code failed;
  const fs::path relative = fs::absolute(path, failed).lexically_normal().lexically_relative(home);
  if (failed || relative.empty() || relative == "." || *relative.begin() == "..") return std::nullopt;
  return relative;
}

}  // namespace

std::string relative(const std::string& path) {
  if (path.empty()) return path;
  const auto in = inside(path, homeNow());
  return in ? in->string() : path;
}

std::string absolute(const std::string& stored) {
  if (stored.empty()) return stored;
  const fs::path path(stored);
  const fs::path home = base::paths::homeLocation();
  if (path.is_relative()) return (home / path).string();
  if (inside(path, homeNow())) return stored;
  // A home since moved: where its own folders began is found from the file back, each place
  // taken only where the home holds the file now (an account named "tmp" names a folder too).
  const std::vector<fs::path> parts(path.begin(), path.end());
  for (std::size_t at = parts.size() - 1; at-- > 1;) {
    const std::string part = parts[at].string();
    if (std::find(kHomeFolders.begin(), kHomeFolders.end(), part) == kHomeFolders.end()) continue;
    fs::path moved = home;
    for (std::size_t i = at; i < parts.size(); ++i) moved /= parts[i];
    if (base::files::exists(moved)) return moved.string();
  }
  return stored;
}

}  // namespace services::im::storedPaths
