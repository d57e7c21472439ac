#include "Account/SessionEndMark.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>

#include "Account/AccountKeys.h"
#include "base/Files.h"
#include "base/FirstFailure.h"
#include "base/Paths.h"
#include "base/SandboxScoped.h"
#include "base/Storage.h"

namespace SessionEndMark {

namespace {

std::filesystem::path markPath(Ending ending) {
  return base::paths::library() / std::string(ending == Ending::LogOut ? AccountKeys::kSessionEndingFile
                                                                       : AccountKeys::kUnaskedSessionEndingFile);
}

// Which marks stand, as this run knows them: looked for once a home, then kept as this run places
// and removes them (one application per home).
struct Known {
  bool logOut = false;
  bool unasked = false;
};

std::optional<Known>& known() {
  static base::SandboxScoped<std::optional<Known>> state;
  return *state.get([] { return std::make_shared<std::optional<Known>>(); });
}

Known& marks() {
  auto& state = known();
  if (!state)
    state = Known{base::files::standsAsFile(markPath(Ending::LogOut)),
                  base::files::standsAsFile(markPath(Ending::Unasked))};
  return *state;
}

}  // namespace

Placed place(Ending ending) {
  const auto path = markPath(ending);
  for (int attempt = 0; attempt < 2; ++attempt) {
    // It stands only once it lasts a power cut, file and folder: the end's first removal comes after.
    if (base::files::createDirectories(path.parent_path()) && base::files::createPrivateFile(path) &&
        base::files::makeLasting(path)) {
      standForThisRun(ending);
      return Placed::Placed;
    }
    const int failure = errno;
    if (base::storage::isNoRoom(failure)) {
      standForThisRun(ending);
      return Placed::NoRoom;
    }
    // A device that failed once may take it the second time; a read-only one never will.
    if (base::storage::writeFaultOf(failure) == base::storage::WriteFault::Lasting) break;
  }
  return Placed::Refused;
}

void standForThisRun(Ending ending) {
  Known& now = marks();
  (ending == Ending::LogOut ? now.logOut : now.unasked) = true;
}

bool stands() {
  const Known& now = marks();
  return now.logOut || now.unasked;
}

bool unasked() { return marks().unasked; }

bool remove() {
  // Gone for good: a power cut that brought it back would end the next session at its start.
  base::files::LastingChanges removed;
  base::FirstFailure gone;
  for (const auto ending : {Ending::LogOut, Ending::Unasked}) gone.note(base::files::removeFileInHome(markPath(ending)));
  if (!gone.answer() || !removed.sync()) return false;
  known() = Known{};
  return true;
}

}  // namespace SessionEndMark
