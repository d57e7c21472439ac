// Nothing that runs at the process's exit uses an object whose life has ended. The settings'
// exit handler (base/UserDefaults.h) writes what was left unsaved through the file layer, whose
// objects may have come to life after the handler was registered and so be destroyed before it
// runs. Each case runs in a child process built with AddressSanitizer and
// UndefinedBehaviorSanitizer, which end it with an error at such a use: the doctor signs in for
// his points and quits, on a home that takes the write and on one that refuses it (read-only).
// Exit status 0 when every child ended cleanly and the settings were written where they could be.

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kKey = "signedInForPoints";

// The child: the settings first (their exit handler registered), then the file layer's first
// write, then the exit with the settings unsaved.
[[noreturn]] void quitWithSettingsUnsaved(const fs::path& home, bool readOnly) {
  base::paths::setHome(home);
  auto& defaults = base::UserDefaults::standard();
  defaults.setBool(true, kKey);
  base::files::writeAtomically(base::paths::documents() / "points.arch", "350");
  // A read-only home refuses every file opened to write, the exit's too: the faults it meets
  // stand until the process has gone.
  if (readOnly) {
    static auto* const refused = new base::files::FailingFileCalls({{EROFS, base::files::FileCall::Open}});
    (void)refused;
  }
  std::exit(0);
}

bool ranCleanly(const fs::path& home, bool readOnly) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) quitWithSettingsUnsaved(home, readOnly);
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!clean) std::fprintf(stderr, "the exit on a %s home did not end cleanly (status %d)\n",
                           readOnly ? "read-only" : "writable", status);
  return clean;
}

}  // namespace

int main() {
  const fs::path root = fs::temp_directory_path() / ("exit-under-sanitizers-" + std::to_string(::getpid()));
  bool passed = true;
  for (const bool readOnly : {false, true}) {
    const fs::path home = root / (readOnly ? "read-only" : "writable");
    passed = ranCleanly(home, readOnly) && passed;
    const auto settings = base::files::read(home / "Library/Preferences/doctor-app.plist");
    const bool saved = settings && settings->find(kKey) != std::string::npos;
    if (saved == readOnly) {
      std::fprintf(stderr, "the settings at the exit on a %s home were %s\n", readOnly ? "read-only" : "writable",
                   saved ? "written" : "not written");
      passed = false;
    }
  }
  std::error_code failed;
  fs::remove_all(root, failed);
  return passed ? 0 : 1;
}
