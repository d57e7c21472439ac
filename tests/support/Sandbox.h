#pragma once
// A fresh sandbox home and settings file for one test, removed afterwards. Also
// resets the main run loop and the notification centre so tests never see each
// other's timers or observers.

#include <filesystem>
#include <string>

#include "base/Value.h"

namespace testing_support {

class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::filesystem::path& home() const { return home_; }
  // Writes the settings override file (merged over Resources/Info.json) and reloads settings.
  void setSettings(const base::Value& overrides);
  std::filesystem::path settingsPath() const { return home_ / "settings.json"; }

 private:
  std::filesystem::path home_;
};

// Makes `home` the home, its settings read from its disk as a process that starts there reads them.
void readSettingsAnew(const std::filesystem::path& home);

}  // namespace testing_support
