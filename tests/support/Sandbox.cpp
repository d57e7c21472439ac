/*
 * Gives a test its own home folder and points the process-wide state at it: the home path, the
 * environment variables, the run loop and the notification centre. The destructor first quiets
 * whatever could still run, then lets go of the home and deletes it.
 */
#include "support/Sandbox.h"

#include <cstdlib>
#include <random>

#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "base/UserDefaults.h"
#include "net/HttpClient.h"

namespace testing_support {

namespace {
std::filesystem::path uniqueFolder() {
  std::random_device rd;
  auto root = std::filesystem::temp_directory_path() / "doctor-app-tests";
  std::filesystem::create_directories(root);
  for (;;) {
    auto candidate = root / ("home-" + std::to_string(rd()));
    std::error_code ec;
    // A name already taken gives false, and another number is drawn.
    if (std::filesystem::create_directory(candidate, ec)) return candidate;
  }
}
}  // namespace

Sandbox::Sandbox() : home_(uniqueFolder()) {
  base::paths::setHome(home_);
  ::setenv("DOCTOR_APP_HOME", home_.c_str(), 1);
  ::unsetenv("DOCTOR_APP_SETTINGS");
  base::RunLoop::main().reset();
  base::NotificationCenter::defaultCenter().removeAll();
}

Sandbox::~Sandbox() {
  // A late reply must never reach the next test.
  net::HttpClient::shared().cancelAll();
  base::RunLoop::main().reset();
  base::NotificationCenter::defaultCenter().removeAll();
  ::unsetenv("DOCTOR_APP_SETTINGS");
  // The home is given up before its folder goes, so the process no longer points at a removed
  // path.
  base::paths::setHome({});
  std::error_code ec;
  std::filesystem::remove_all(home_, ec);
}

void Sandbox::setSettings(const base::Value& overrides) {
  base::files::writeAtomically(settingsPath(), overrides.dump(2));
  ::setenv("DOCTOR_APP_SETTINGS", settingsPath().c_str(), 1);
}

void readSettingsAnew(const std::filesystem::path& home) {
  // Another home first, so that coming back reads the settings file again.
  base::paths::setHome(home.parent_path());
  // Called for its effect alone: the settings must be asked for while the other home stands.
  base::UserDefaults::standard();
  base::paths::setHome(home);
  base::UserDefaults::standard();
}

}  // namespace testing_support
