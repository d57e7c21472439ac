#pragma once
// Where a secret could be left behind after the application handled it: the files of a folder
// that hold a text, and the lines the log wrote meanwhile, at every level.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The regular files under `folder`, at any depth, whose bytes hold `text`.
std::vector<std::filesystem::path> filesHolding(const std::filesystem::path& folder, const std::string& text);

// Hears every line the log writes, debug lines included, from its making to its end.
class LogLines {
 public:
  LogLines();
  ~LogLines();
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  std::vector<std::string> lines() const;
  // The lines that hold `text`.
  std::vector<std::string> holding(const std::string& text) const;

 private:
  struct Heard;
  std::shared_ptr<Heard> heard_;
  int levelBefore_;
};

}  // namespace testing_support
