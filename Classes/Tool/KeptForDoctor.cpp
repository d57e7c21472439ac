#include "Tool/KeptForDoctor.h"

#include <cerrno>
#include <filesystem>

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
