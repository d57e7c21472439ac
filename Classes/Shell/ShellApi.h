#pragma once
// The application shell's command of the club host (see AccountApi): the newest version.

#include <optional>
#include <string>

#include "Tool/ApiAnswer.h"

class ShellApi {
 public:
  // What the club host says of the newest version.
  struct Version {
    // Nothing when the reply's version is no text, which cannot be compared.
    std::optional<std::string> currentVersion;
    std::string versionInfo;
    bool isforceUpdate = false;
  };

  // "update_versions_ios", a GET of the club host's script through a plain operation manager.
  static void checkVersion(ApiDone<Version> done);
};
