#pragma once
// The sandbox home and the resource bundle. Everything the application writes lives
// under the home (DOCTOR_APP_HOME, default ~/.local/share/doctor-app) in the phone's
// folders; everything it reads as a resource comes from Resources/.

#include <filesystem>
#include <optional>
#include <string>

namespace base {

namespace paths {
namespace fs = std::filesystem;

// The sandbox home; its folders are created on first use (base/Files.h, createHomeFolder).
fs::path home();
// Where the home is, without creating it (for checks that must not change the disk).
fs::path homeLocation();
fs::path documents();
fs::path library();
fs::path preferences();  // Library/Preferences
fs::path caches();       // Library/Caches
fs::path tmp();
// A folder of its own under Library/Caches, by name.
fs::path cacheFolder(const std::string& name);
// Points the sandbox at another folder (tests); an empty path goes back to the environment's.
void setHome(const fs::path& home);
}  // namespace paths

// The resource bundle: Resources/ next to the executable, in the source tree, or
// named by DOCTOR_APP_RESOURCES.
class Bundle {
 public:
  static Bundle& main();
  const std::filesystem::path& resourcePath() const { return root_; }
  // A resource by name and extension ("provinces", "plist"); a name that already
  // carries its extension may pass an empty one. Nothing when missing.
  std::optional<std::filesystem::path> pathForResource(const std::string& name, const std::string& extension = "") const;
  // Points the bundle at another folder (tests); empty goes back to the default search.
  void setResourcePath(const std::filesystem::path& root);

 private:
  Bundle();
  std::filesystem::path root_;
};

}  // namespace base
