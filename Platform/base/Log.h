#pragma once
// Levelled logging to stderr. Secrets are wrapped in Secret so they print as "***".

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace base {

enum class LogLevel { Debug = 0, Info, Warning, Error, Off };

// A value that must never reach a log: streams as "***".
struct Secret {
  std::string_view value;
};
std::ostream& operator<<(std::ostream& out, const Secret&);

void setLogLevel(LogLevel level);
LogLevel logLevel();
void logLine(LogLevel level, std::string_view message);

// Hears every line the log writes (at or above the level, as written), on the thread that
// wrote it, after it is written; none (an empty function) stops. A tool that watches a run
// for warnings installs one.
void setLogObserver(std::function<void(LogLevel, std::string_view)> observer);

// Logs a message only the first time this key is seen in the process
// (a corrupt file is reported once, not on every read).
void logOnce(LogLevel level, const std::string& key, std::string_view message);

namespace detail {
// A line below the log's level is not written at all: a loop that logs each of its items
// pays nothing for the lines the log would drop.
class LogStream {
 public:
  explicit LogStream(LogLevel level) : level_(level) {
    if (level >= logLevel() && level != LogLevel::Off) stream_.emplace();
  }
  ~LogStream() {
    if (stream_) logLine(level_, stream_->str());
  }
  template <typename T>
  LogStream& operator<<(const T& value) {
    if (stream_) *stream_ << value;
    return *this;
  }

 private:
  LogLevel level_;
  std::optional<std::ostringstream> stream_;
};
}  // namespace detail

inline detail::LogStream logDebug() { return detail::LogStream(LogLevel::Debug); }
inline detail::LogStream logInfo() { return detail::LogStream(LogLevel::Info); }
inline detail::LogStream logWarning() { return detail::LogStream(LogLevel::Warning); }
inline detail::LogStream logError() { return detail::LogStream(LogLevel::Error); }

}  // namespace base
