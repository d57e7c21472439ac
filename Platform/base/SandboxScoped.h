#pragma once
// Holds one instance per sandbox home. Device and service stand-ins keep what
// belongs to an installation (permissions, recorded calls, identifiers) in such an
// instance, so a fresh home (a new install, a new test's Sandbox) starts them afresh.

#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>

#include "base/Paths.h"

namespace base {

template <typename T>
class SandboxScoped {
 public:
  // The instance of the current home, made by `make` the first time that home is seen.
  // Only the home's place is compared (no folder is touched on the way): what `make` keeps
  // on disk it places itself, through the paths that make their folders.
  template <typename Make>
  std::shared_ptr<T> get(Make&& make) {
    auto home = paths::homeLocation();
    std::lock_guard lock(mutex_);
    if (!instance_ || home != home_) {
      instance_ = std::forward<Make>(make)();
      home_ = std::move(home);
    }
    return instance_;
  }

 private:
  std::mutex mutex_;
  std::filesystem::path home_;
  std::shared_ptr<T> instance_;
};

}  // namespace base
