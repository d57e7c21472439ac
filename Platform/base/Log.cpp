/*
 * Writes each line that passes the level to stderr and then hands it to the observer, both under
 * one mutex, so lines from several threads do not mix. The level is an atomic read outside that
 * mutex. logOnce guards its set of seen keys with a second mutex and passes a message on to
 * logLine when its key is new.
 */
#include "base/Log.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <set>

namespace base {

namespace {
// The match is exact, so "DEBUG" gives Warning, as an unset variable does.
LogLevel initialLevel() {
  const char* env = std::getenv("DOCTOR_APP_LOG");
  if (!env) return LogLevel::Warning;
  std::string_view v(env);
  if (v == "debug") return LogLevel::Debug;
  if (v == "info") return LogLevel::Info;
  if (v == "error") return LogLevel::Error;
  if (v == "off") return LogLevel::Off;
  return LogLevel::Warning;
}
std::atomic<LogLevel>& level() {
  static std::atomic<LogLevel> l{initialLevel()};
  return l;
}
// The log's own state is never destroyed: a thread may write a line while the process ends.
std::mutex& logMutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::function<void(LogLevel, std::string_view)>& observer() {
  static auto* o = new std::function<void(LogLevel, std::string_view)>;
  return *o;
}
const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: break;
  }
  return "";
}
}  // namespace

std::ostream& operator<<(std::ostream& out, const Secret&) { return out << "***"; }

void setLogLevel(LogLevel l) { level() = l; }
LogLevel logLevel() { return level(); }

void logLine(LogLevel l, std::string_view message) {
  if (l < level() || l == LogLevel::Off) return;
  std::lock_guard lock(logMutex());
  std::cerr << "[" << levelName(l) << "] " << message << '\n';
  // The observer runs with the mutex held, and the mutex is not recursive: an observer must not
  // log or set an observer itself.
  if (observer()) observer()(l, message);
}

void setLogObserver(std::function<void(LogLevel, std::string_view)> o) {
  std::lock_guard lock(logMutex());
  observer() = std::move(o);
}

void logOnce(LogLevel l, const std::string& key, std::string_view message) {
  static auto* m = new std::mutex;
  static auto* seen = new std::set<std::string>;
  {
    std::lock_guard lock(*m);
    // The key counts as seen even when the level then drops the line.
    if (!seen->insert(key).second) return;
  }
  logLine(l, message);
}

}  // namespace base
