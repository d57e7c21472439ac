#include "Tool/KeptForDoctor.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <system_error>
#include <tuple>
#include <utility>

#include "base/FileNames.h"
#include "base/Files.h"
#include "base/FirstFailure.h"
#include "base/Paths.h"

namespace KeptForDoctor {

namespace {

constexpr std::string_view kKeptMark = "#kept.";

std::filesystem::path inDocuments(std::string_view name) { return base::paths::documents() / std::string(name); }

}  // namespace

std::optional<std::string> keptName(std::string_view file, std::string_view pid) {
  if (pid.empty()) return std::nullopt;
  std::string name(file);
  name += kKeptMark;
  name += base::files::outsideName(pid);
  return base::files::fittedName(name);
}

bool keep(const std::vector<std::string>& files, const std::string& pid) {
  base::FirstFailure kept;
  for (const auto& file : files) {
    const auto live = inDocuments(file);
    if (!base::files::standsAsFile(live)) continue;
    const auto name = keptName(file, pid);
    if (!name) {
      errno = EINVAL;
      kept.note(false);
      continue;
    }
    kept.note(base::files::renameInHome(live, *name, true));
  }
  return kept.answer();
}

bool giveBack(const std::vector<std::string>& files, const std::string& pid, bool overLive) {
  base::FirstFailure given;
  for (const auto& file : files) {
    const auto name = keptName(file, pid);
    if (!name || !base::files::standsAsFile(inDocuments(*name))) continue;
    const auto live = inDocuments(file);
    if (!overLive && base::files::standsAsFile(live)) {
      given.note(base::files::removeFileInHome(inDocuments(*name)));
      continue;
    }
    given.note(base::files::renameInHome(inDocuments(*name), file, true));
  }
  return given.answer();
}

bool drop(const std::vector<std::string>& files, const std::string& pid) {
  base::FirstFailure gone;
  for (const auto& file : files)
    if (const auto name = keptName(file, pid)) gone.note(base::files::removeFileInHome(inDocuments(*name)));
  return gone.answer();
}

bool holds(const std::vector<std::string>& files, const std::string& pid) {
  for (const auto& file : files)
    if (const auto name = keptName(file, pid); name && base::files::standsAsFile(inDocuments(*name))) return true;
  return false;
}

bool bound(const std::string& pid) {
  // The copies of one account, by what follows the mark in their names (the pid escaped; a name
  // fitted to the system's limit makes a group of its own, which counts it early, never late), and
  // the last moment its doctor wrote any of them: a keep renames, which leaves that moment as it is.
  struct Account {
    timespec used{};
    std::vector<std::string> names;
  };
  const auto later = [](const timespec& a, const timespec& b) {
    return std::tie(a.tv_sec, a.tv_nsec) > std::tie(b.tv_sec, b.tv_nsec);
  };
  std::map<std::string, Account> accounts;
  std::error_code listing;
  for (const auto& entry : std::filesystem::directory_iterator(base::paths::documents(), listing)) {
    const std::string name = entry.path().filename().string();
    const auto mark = name.find(kKeptMark);
    struct stat st {};
    if (mark == std::string::npos || ::lstat(entry.path().c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    Account& account = accounts[name.substr(mark + kKeptMark.size())];
    if (later(st.st_mtim, account.used)) account.used = st.st_mtim;
    account.names.push_back(name);
  }
  if (listing) {
    errno = listing.value();
    return false;
  }
  if (accounts.size() <= kAccountsKept) return true;
  const std::string own = base::files::outsideName(pid);
  std::vector<std::pair<std::string, const Account*>> order;
  for (const auto& [key, account] : accounts) order.emplace_back(key, &account);
  std::stable_sort(order.begin(), order.end(), [&own, &later](const auto& a, const auto& b) {
    if ((a.first == own) != (b.first == own)) return a.first == own;
    return later(a.second->used, b.second->used);
  });
  base::FirstFailure gone;
  for (auto older = order.begin() + static_cast<std::ptrdiff_t>(kAccountsKept); older != order.end(); ++older)
    for (const auto& name : older->second->names) gone.note(base::files::removeFileInHome(inDocuments(name)));
  return gone.answer();
}

bool take(Step step, const std::vector<std::string>& files, const std::string& pid) {
  switch (step) {
    case Step::Keep:
      return keep(files, pid);
    case Step::GiveBack:
      return giveBack(files, pid, false);
    case Step::GiveBackOverLive:
      return giveBack(files, pid, true);
    case Step::Drop:
      break;
  }
  return drop(files, pid);
}

}  // namespace KeptForDoctor
