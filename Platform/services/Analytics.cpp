#include "services/Analytics.h"

#include <unistd.h>

#include <cerrno>

#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/SandboxScoped.h"

namespace services {

namespace {

constexpr const char* kLogName = "analytics.jsonl";

// One line to a file opened for appending; a write cut short or interrupted goes on with the rest.
bool appendLine(const std::filesystem::path& path, const std::string& line) {
  int fd = base::files::openInHome(path, true);
  if (fd < 0) return false;
  const bool ok = base::files::writeAll(fd, line + "\n");
  // Closing is never made again: the descriptor is gone whatever it says.
  return (::close(fd) == 0 || errno == EINTR) && ok;
}

}  // namespace

std::shared_ptr<Analytics> Analytics::shared() {
  static base::SandboxScoped<Analytics> scoped;
  return scoped.get([] { return std::shared_ptr<Analytics>(new Analytics()); });
}

std::filesystem::path Analytics::logFile() const { return base::paths::caches() / kLogName; }

void Analytics::startWithAppkey(const std::string& appKey, int reportPolicy, const std::string& channel) {
  started_ = true;
  appKey_ = appKey;
  reportPolicy_ = reportPolicy;
  channel_ = channel;
  add({"start", "", nullptr, 0, 0});
}

void Analytics::beginLogPageView(const std::string& page) {
  openPages_[page] = base::Clock::current().now();
  add({"pageBegin", page, nullptr, 0, 0});
}

void Analytics::endLogPageView(const std::string& page) {
  double duration = 0;
  if (auto it = openPages_.find(page); it != openPages_.end()) {
    duration = base::toSeconds(base::Clock::current().now() - it->second);
    openPages_.erase(it);
  }
  add({"pageEnd", page, nullptr, 0, duration});
}

void Analytics::event(const std::string& eventId) { add({"event", eventId, nullptr, 0, 0}); }

void Analytics::event(const std::string& eventId, const base::Value& attributes) {
  add({"event", eventId, attributes.is_object() ? attributes : base::Value(), 0, 0});
}

std::vector<std::string> Analytics::events() const {
  std::vector<std::string> names;
  for (const auto& r : records_)
    if (r.kind == "event") names.push_back(r.name);
  return names;
}

void Analytics::add(Record record) {
  record.time = base::Clock::current().wallNow();
  base::Value line = base::Value::object();
  line["kind"] = record.kind;
  if (!record.name.empty()) line["name"] = record.name;
  if (!record.attributes.is_null()) line["attributes"] = record.attributes;
  if (record.kind == "pageEnd") line["duration"] = record.duration;
  line["time"] = record.time;
  line["channel"] = channel_;
  line["version"] = version_;
  if (!appendLine(logFile(), line.dump(-1, ' ', false, base::Value::error_handler_t::replace)))
    base::logOnce(base::LogLevel::Warning, "analytics-log", "analytics: cannot append to " + logFile().string());
  records_.push_back(std::move(record));
}

}  // namespace services
