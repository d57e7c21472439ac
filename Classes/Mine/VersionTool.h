#pragma once
// The application store's version of this application, compared with the installed one;
// nothing calls it yet. The store is asked asynchronously, and versions compare number by
// number ("1.10.0" is newer than "1.9.0").

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/Value.h"

class VersionTool : public std::enable_shared_from_this<VersionTool> {
 public:
  static std::shared_ptr<VersionTool> create() { return std::make_shared<VersionTool>(); }

  // The first result's "version" and "trackViewUrl" of a lookup reply; nothing without a
  // non-empty "results" array whose first entry has a version.
  static std::optional<std::pair<std::string, std::string>> readLookup(const base::Value& reply);
  // Below 0, 0 or above 0 as `a` is older than, the same as or newer than `b`, number by
  // number; a missing or unreadable part counts as 0.
  static int compareVersions(const std::string& a, const std::string& b);

  // Asks the store; `done` hears its version, or nothing when it had none (the fields then
  // stay as they were).
  void getVersionFromiTunes(std::function<void(std::optional<std::string> version)> done);
  // Asks the store and opens its page when its version is newer than the installed one;
  // `done` hears whether it did.
  void updateVersion(std::function<void(bool opened)> done = {});

  const std::string& iTunesVersion() const { return iTunesVersion_; }
  const std::string& trackViewUrl() const { return trackViewUrl_; }

 private:
  std::string iTunesVersion_;
  std::string trackViewUrl_;
};
