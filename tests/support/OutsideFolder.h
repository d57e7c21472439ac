#pragma once
// A folder beside the sandbox home, for what lies outside it (a file a link leads to, another
// program's file): made with the test, removed with it.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/PowerCut.h"

#include "support/Sandbox.h"

namespace testing_support {

struct OutsideFolder {
  std::filesystem::path path;

  explicit OutsideFolder(const Sandbox& sandbox);
  ~OutsideFolder();
  OutsideFolder(const OutsideFolder&) = delete;
  OutsideFolder& operator=(const OutsideFolder&) = delete;

  // What lies under `folder` (by default the whole of it), each entry by its place below it:
  // its kind and mode, and a file's bytes; links are not followed. Equal snapshots: nothing
  // there was made, removed, changed or opened to others.
  std::map<std::string, std::string> snapshot(const std::filesystem::path& folder = {}) const;
  // Every home a power cut can leave (`power`'s changes, a cut before its first step among them),
  // each written to a folder of its own here named by its step, for starts to run on; empty when
  // one could not be written.
  std::vector<std::pair<int, std::filesystem::path>> homesLeftByEachCut(const base::durable::PowerCut& power) const;
};

}  // namespace testing_support
