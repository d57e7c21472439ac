/*
 * Searches a folder's files for a text, and collects log lines through an observer that is set for
 * the life of a LogLines object. Its constructor also switches the log to Debug, and its
 * destructor removes the observer before restoring the former level.
 */
#include "support/Traces.h"

#include <mutex>
#include <system_error>

#include "base/Files.h"
#include "base/Log.h"

namespace testing_support {

std::vector<std::filesystem::path> filesHolding(const std::filesystem::path& folder, const std::string& text) {
  std::vector<std::filesystem::path> found;
  std::error_code failed;
  // Errors go into the code instead of being thrown: a missing folder gives an empty list.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, failed);
       !failed && it != std::filesystem::recursive_directory_iterator(); it.increment(failed)) {
    if (!it->is_regular_file(failed)) continue;
    const auto bytes = base::files::read(it->path());
    if (bytes && bytes->find(text) != std::string::npos) found.push_back(it->path());
  }
  return found;
}

struct LogLines::Heard {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

LogLines::LogLines()
    : heard_(std::make_shared<Heard>()), levelBefore_(static_cast<int>(base::logLevel())) {
  base::setLogLevel(base::LogLevel::Debug);
  // The observer shares ownership of the lines and their mutex, so they live as long as it does.
  base::setLogObserver([heard = heard_](base::LogLevel, std::string_view line) {
    std::lock_guard lock(heard->mutex);
    heard->lines.emplace_back(line);
  });
}

LogLines::~LogLines() {
  base::setLogObserver({});
  base::setLogLevel(static_cast<base::LogLevel>(levelBefore_));
}

std::vector<std::string> LogLines::lines() const {
  std::lock_guard lock(heard_->mutex);
  return heard_->lines;
}

std::vector<std::string> LogLines::holding(const std::string& text) const {
  std::vector<std::string> found;
  for (auto& line : lines())
    if (line.find(text) != std::string::npos) found.push_back(line);
  return found;
}

}  // namespace testing_support
