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
#include "base/UserDefaults.h"

namespace KeptForDoctor {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kKeptMark = "#kept.";
// User default: the accounts (by accountName) whose copies the bound removed, the newest last,
// until their doctors hear of it.
constexpr std::string_view kRemovedKey = "keptForDoctor.removed";

fs::path inDocuments(std::string_view name) { return base::paths::documents() / std::string(name); }

// The owner mark: in the library folder itself, where no outside name lands.
fs::path ownerMark() { return base::paths::library() / "TypedBy"; }

// Whether the regular file at `path` holds nothing: no text, no picture, no row of anyone's.
bool holdsNothing(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

}  // namespace

std::optional<std::string> keptName(std::string_view file, std::string_view pid) {
  if (pid.empty()) return std::nullopt;
  std::string name(file);
  name += kKeptMark;
  name += base::files::outsideName(pid);
  return base::files::fittedName(name);
}

std::string accountName(std::string_view pid) { return base::files::fittedName(base::files::outsideName(pid)); }

std::optional<std::string> owner() {
  // A pid is short; anything longer is no mark of ours.
  constexpr std::size_t kLongestMark = 256;
  std::optional<std::string> named = base::files::read(ownerMark(), kLongestMark + 1);
  if (!named || named->empty() || named->size() > kLongestMark) return std::nullopt;
  return named;
}

bool own(const std::string& pid) {
  const std::string named = pid.empty() ? std::string(kNobody) : pid;
  if (owner() == named) return true;
  return base::files::writeAtomically(ownerMark(), named);
}

bool keep(const std::vector<std::string>& files, const std::string& pid) {
  base::FirstFailure kept;
  for (const auto& file : files) {
    const auto live = inDocuments(file);
    if (!base::files::standsAsFile(live)) continue;
    if (holdsNothing(live)) {
      kept.note(base::files::removeFileInHome(live));
      continue;
    }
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

bool holdsAny(const std::string& pid) {
  if (pid.empty()) return false;
  const std::string account = accountName(pid);
  std::error_code listing;
  for (const auto& entry : fs::directory_iterator(base::paths::documents(), listing)) {
    const std::string name = entry.path().filename().string();
    const auto mark = name.find(kKeptMark);
    if (mark != std::string::npos && name.substr(mark + kKeptMark.size()) == account) return true;
  }
  return false;
}

bool bound(const std::string& pid, const std::vector<std::string>& accountFolders, const HoldsNothing& storeHoldsNothing) {
  // The copies of one account, by what follows the mark in their names (the pid escaped; a name
  // fitted to the system's limit makes a group of its own, which counts it early, never late) or by
  // the name of its own folder, and the last moment its doctor wrote any of them: a keep renames,
  // which leaves that moment as it is.
  struct Account {
    timespec used{};
    std::vector<fs::path> copies;
  };
  const auto later = [](const timespec& a, const timespec& b) {
    return std::tie(a.tv_sec, a.tv_nsec) > std::tie(b.tv_sec, b.tv_nsec);
  };
  std::map<std::string, Account> accounts;
  base::FirstFailure gone;
  const auto count = [&](const std::string& account, const fs::path& copy, const timespec& written) {
    Account& counted = accounts[account];
    if (later(written, counted.used)) counted.used = written;
    counted.copies.push_back(copy);
  };
  std::error_code listing;
  for (const auto& entry : fs::directory_iterator(base::paths::documents(), listing)) {
    const std::string name = entry.path().filename().string();
    const auto mark = name.find(kKeptMark);
    struct stat st {};
    if (mark == std::string::npos || ::lstat(entry.path().c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    // Nothing he typed: no account's to count, and not worth keeping.
    if (holdsNothing(entry.path()) ||
        (storeHoldsNothing && S_ISREG(st.st_mode) && storeHoldsNothing(name.substr(0, mark), entry.path()))) {
      gone.note(base::files::removeFileInHome(entry.path()));
      continue;
    }
    count(name.substr(mark + kKeptMark.size()), entry.path(), st.st_mtim);
  }
  if (listing) {
    errno = listing.value();
    return false;
  }
  for (const auto& folder : accountFolders) {
    // A folder not made yet holds no account's.
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(inDocuments(folder), missing)) {
      struct stat st {};
      if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
      // By its newest file, each by its entry alone: no send of it is read.
      std::optional<timespec> newest;
      std::error_code inside;
      for (const auto& file : fs::directory_iterator(entry.path(), inside)) {
        struct stat fileSt {};
        if (::lstat(file.path().c_str(), &fileSt) == 0 && S_ISREG(fileSt.st_mode) &&
            (!newest || later(fileSt.st_mtim, *newest)))
          newest = fileSt.st_mtim;
      }
      if (!newest && !inside) {
        gone.note(base::files::remove(entry.path()));
        continue;
      }
      count(entry.path().filename().string(), entry.path(), newest.value_or(st.st_mtim));
    }
  }
  if (accounts.size() <= kAccountsKept) return gone.answer();
  const std::string own = accountName(pid);
  std::vector<std::pair<std::string, const Account*>> order;
  for (const auto& [key, account] : accounts) order.emplace_back(key, &account);
  std::stable_sort(order.begin(), order.end(), [&own, &later](const auto& a, const auto& b) {
    if ((a.first == own) != (b.first == own)) return a.first == own;
    return later(a.second->used, b.second->used);
  });
  auto& defaults = base::UserDefaults::standard();
  base::Value removed = defaults.arrayForKey(kRemovedKey).value_or(base::Value::array());
  for (auto older = order.begin() + static_cast<std::ptrdiff_t>(kAccountsKept); older != order.end(); ++older) {
    for (const auto& copy : older->second->copies) gone.note(base::files::remove(copy));
    std::erase(removed.get_ref<base::Value::array_t&>(), base::Value(older->first));
    removed.push_back(older->first);
  }
  auto& told = removed.get_ref<base::Value::array_t&>();
  if (told.size() > kRemovalsTold) told.erase(told.begin(), told.end() - static_cast<std::ptrdiff_t>(kRemovalsTold));
  defaults.setObject(removed, kRemovedKey);
  return gone.answer();
}

bool takeRemoved(const std::string& pid) {
  if (pid.empty()) return false;
  auto& defaults = base::UserDefaults::standard();
  std::optional<base::Value> removed = defaults.arrayForKey(kRemovedKey);
  if (!removed) return false;
  auto& accounts = removed->get_ref<base::Value::array_t&>();
  if (std::erase(accounts, base::Value(accountName(pid))) == 0) return false;
  if (accounts.empty())
    defaults.removeObjectForKey(kRemovedKey);
  else
    defaults.setObject(*removed, kRemovedKey);
  return true;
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
