#include "Account/SessionEndMark.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>

#include "Account/AccountKeys.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/SandboxScoped.h"
#include "base/Storage.h"

namespace SessionEndMark {

namespace {

std::filesystem::path markPath() { return base::paths::library() / std::string(AccountKeys::kSessionEndingFile); }

// Whether the mark stands, as this run knows it: looked for once a home, then kept as this run
// places and removes it (one application per home).
std::optional<bool>& known() {
  static base::SandboxScoped<std::optional<bool>> state;
  return *state.get([] { return std::make_shared<std::optional<bool>>(); });
}

}  // namespace

Placed place() {
  const auto path = markPath();
  for (int attempt = 0; attempt < 2; ++attempt) {
    // It stands only once it lasts a power cut, file and folder: the end's first removal comes after.
    if (base::files::createDirectories(path.parent_path()) && base::files::createPrivateFile(path) &&
        base::files::makeLasting(path)) {
      known() = true;
      return Placed::Placed;
    }
    const int failure = errno;
    if (base::storage::isNoRoom(failure)) {
      known() = true;
      return Placed::NoRoom;
    }
    // A device that failed once may take it the second time; a read-only one never will.
    if (base::storage::writeFaultOf(failure) == base::storage::WriteFault::Lasting) break;
  }
  return Placed::Refused;
}

void standForThisRun() { known() = true; }

bool stands() {
  auto& state = known();
  if (!state) state = base::files::standsAsFile(markPath());
  return *state;
}

bool remove() {
  // Gone for good: a power cut that brought it back would end the next session at its start.
  base::files::LastingChanges removed;
  if (!base::files::removeFileInHome(markPath()) || !removed.sync()) return false;
  known() = false;
  return true;
}

}  // namespace SessionEndMark
