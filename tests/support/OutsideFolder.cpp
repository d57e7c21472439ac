/*
 * Keeps a sibling folder of the sandbox home, describes a tree as a map that can be compared, and
 * writes out the homes that power cuts leave.
 */
#include "support/OutsideFolder.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace testing_support {

namespace fs = std::filesystem;

// A home named home-42 gets home-42-outside beside it, so removing the home leaves this folder
// alone.
OutsideFolder::OutsideFolder(const Sandbox& sandbox)
    : path(sandbox.home().parent_path() / (sandbox.home().filename().string() + "-outside")) {
  fs::create_directories(path);
}

OutsideFolder::~OutsideFolder() {
  std::error_code ec;
  fs::remove_all(path, ec);
}

std::map<std::string, std::string> OutsideFolder::snapshot(const fs::path& folder) const {
  const fs::path root = folder.empty() ? path : folder;
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    // lstat describes a link itself, not its target; an entry that cannot be examined is left out.
    if (::lstat(entry.path().c_str(), &st) != 0) continue;
    std::string what = std::to_string(st.st_mode);
    if (S_ISREG(st.st_mode)) {
      std::ifstream in(entry.path(), std::ios::binary);
      what += ":" + std::string(std::istreambuf_iterator<char>(in), {});
    }
    entries[fs::relative(entry.path(), root).string()] = what;
  }
  return entries;
}

std::vector<std::pair<int, fs::path>> OutsideFolder::homesLeftByEachCut(const base::durable::PowerCut& power) const {
  std::vector<std::pair<int, fs::path>> homes;
  for (const int number : power.changes()) {
    homes.emplace_back(number, path / std::to_string(number));
    // One failed write discards the whole list, so a partial one cannot pass for complete.
    if (!power.writeHomeAfter(number, homes.back().second)) return {};
  }
  return homes;
}

}  // namespace testing_support
