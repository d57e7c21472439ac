#pragma once
// Usage analytics: page views and named events, appended in order as JSON lines to
// Library/Caches/analytics.jsonl, which a later upload would send. Each line carries the
// channel and application version in force. The log holds at most kLogLimit bytes: past it
// the oldest records go, down to half of it. The process keeps in memory only the records
// the log could not take yet (a full phone), within the same bound, and writes them, in
// their order, with the next record.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/Value.h"

namespace services {

class Analytics {
 public:
  struct Record {
    std::string kind;  // "start", "pageBegin", "pageEnd" or "event"
    std::string name;
    base::Value attributes;  // an object, or null
    double time = 0;         // seconds since 1970
    double duration = 0;     // seconds on the page, for "pageEnd"
  };

  static constexpr std::uint64_t kLogLimit = 1024 * 1024;

  static std::shared_ptr<Analytics> shared();

  void setAppVersion(const std::string& version) { version_ = version; }
  // `reportPolicy` says when records go out (0: at each launch); kept as given.
  void startWithAppkey(const std::string& appKey, int reportPolicy, const std::string& channel);
  void beginLogPageView(const std::string& page);
  // The time since the matching begin is reported as the page's duration (0 without one).
  void endLogPageView(const std::string& page);
  void event(const std::string& eventId);
  void event(const std::string& eventId, const base::Value& attributes);

  bool isStarted() const { return started_; }
  const std::string& appKey() const { return appKey_; }
  int reportPolicy() const { return reportPolicy_; }
  const std::string& channel() const { return channel_; }
  const std::string& appVersion() const { return version_; }
  // The records the log holds, oldest first, then those it has not taken yet.
  std::vector<Record> records() const;
  // The names of their events, in order.
  std::vector<std::string> events() const;
  // How many records wait in memory for the log to take them.
  std::size_t unwrittenCount() const { return unwritten_.size(); }
  std::filesystem::path logFile() const;

 private:
  Analytics() = default;
  void add(const Record& record);
  // Appends what waits to the log, the oldest records going first when it would pass its
  // limit; whether the log took it all.
  bool writeUnwritten();

  bool started_ = false;
  std::string appKey_;
  int reportPolicy_ = 0;
  std::string channel_;
  std::string version_;
  std::deque<std::string> unwritten_;  // lines, oldest first
  std::size_t unwrittenBytes_ = 0;
  std::map<std::string, base::TimePoint> openPages_;
};

}  // namespace services
