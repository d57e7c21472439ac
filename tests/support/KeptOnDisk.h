#pragma once
// The send kept under a key as its file on the disk holds it (Tool/KeptSends.h), whatever the run
// holds of it: what a next start would read.

#include <optional>
#include <string>

#include "Tool/KeptSends.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"

namespace testing_support {

inline std::optional<KeptSends::Send> keptOnDisk(const std::string& key) {
  const auto bytes =
      base::files::read(base::paths::documents() / KeptSends::fileNameOf(key), base::files::SizeCap::Record);
  return bytes ? KeptSends::sendFrom(*bytes, key) : std::nullopt;
}

}  // namespace testing_support
