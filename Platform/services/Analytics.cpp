#include "services/Analytics.h"

#include <unistd.h>

#include <optional>
#include <string_view>

#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"
#include "base/SandboxScoped.h"

namespace services {

namespace {

constexpr const char* kLogName = "analytics.jsonl";
// What a trim leaves of the log: the newest records, within half of its limit, so that the
// next trim comes only after as many bytes again.
constexpr std::uint64_t kTrimmedLog = Analytics::kLogLimit / 2;

// Cuts the log at `path` to its newest whole lines within `keep` bytes. A log that cannot be
// read is started anew: it holds nothing that a later record needs.
void trimLog(const std::filesystem::path& path, std::uint64_t keep) {
  const auto bytes = base::files::read(path, base::files::SizeCap::Record);
  std::string_view kept;
  if (bytes && bytes->size() > keep) {
    kept = std::string_view(*bytes).substr(bytes->size() - keep);
    // A line cut at its start is no record: the tail begins after the first line break.
    if ((*bytes)[bytes->size() - keep - 1] != '\n') {
      const auto lineEnd = kept.find('\n');
      kept = lineEnd == std::string_view::npos ? std::string_view() : kept.substr(lineEnd + 1);
    }
  } else if (bytes) {
    kept = *bytes;
  }
  if (!base::files::writeAtomically(path, kept))
    base::logOnce(base::LogLevel::Warning, "analytics-trim", "analytics: cannot trim " + path.string());
}

std::optional<Analytics::Record> recordOf(std::string_view line) {
  base::Value value = base::parseJson(line);
  if (!value.is_object() || !value["kind"].is_string()) return std::nullopt;
  Analytics::Record record;
  record.kind = value["kind"].get<std::string>();
  if (value["name"].is_string()) record.name = value["name"].get<std::string>();
  if (value["attributes"].is_object()) record.attributes = value["attributes"];
  if (value["time"].is_number()) record.time = value["time"].get<double>();
  if (value["duration"].is_number()) record.duration = value["duration"].get<double>();
  return record;
}

void readRecords(std::string_view text, std::vector<Analytics::Record>& records) {
  while (!text.empty()) {
    const auto end = text.find('\n');
    if (auto record = recordOf(text.substr(0, end))) records.push_back(std::move(*record));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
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

std::vector<Analytics::Record> Analytics::records() const {
  std::vector<Record> records;
  if (const auto log = base::files::read(logFile(), base::files::SizeCap::Record)) readRecords(*log, records);
  for (const auto& line : unwritten_) readRecords(line, records);
  return records;
}

std::vector<std::string> Analytics::events() const {
  std::vector<std::string> names;
  for (const auto& r : records())
    if (r.kind == "event") names.push_back(r.name);
  return names;
}

void Analytics::add(const Record& record) {
  base::Value line = base::Value::object();
  line["kind"] = record.kind;
  if (!record.name.empty()) line["name"] = record.name;
  if (!record.attributes.is_null()) line["attributes"] = record.attributes;
  if (record.kind == "pageEnd") line["duration"] = record.duration;
  line["time"] = base::Clock::current().wallNow();
  line["channel"] = channel_;
  line["version"] = version_;
  unwritten_.push_back(line.dump(-1, ' ', false, base::Value::error_handler_t::replace) + "\n");
  unwrittenBytes_ += unwritten_.back().size();
  // What the log cannot take is kept within the log's own bound, the oldest going first.
  while (unwrittenBytes_ > kTrimmedLog && unwritten_.size() > 1) {
    unwrittenBytes_ -= unwritten_.front().size();
    unwritten_.pop_front();
  }
  if (!writeUnwritten())
    base::logOnce(base::LogLevel::Warning, "analytics-log", "analytics: cannot append to " + logFile().string());
}

bool Analytics::writeUnwritten() {
  const auto path = logFile();
  int fd = base::files::openInHome(path, true);
  if (fd < 0) return false;
  const off_t size = ::lseek(fd, 0, SEEK_END);
  if (size >= 0 && static_cast<std::uint64_t>(size) + unwrittenBytes_ > kLogLimit) {
    ::close(fd);
    trimLog(path, unwrittenBytes_ < kTrimmedLog ? kTrimmedLog - unwrittenBytes_ : 0);
    fd = base::files::openInHome(path, true);
    if (fd < 0) return false;
  }
  // Line by line, so that a full phone costs one failed write a record, however many wait.
  while (!unwritten_.empty()) {
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (!base::files::writeAll(fd, unwritten_.front())) {
      // A line cut short is no record: it is cut off again, to be written whole later.
      if (end >= 0) base::files::truncateFile(fd, static_cast<std::uint64_t>(end));
      break;
    }
    unwrittenBytes_ -= unwritten_.front().size();
    unwritten_.pop_front();
  }
  // Closing is never made again: the descriptor is gone whatever it says.
  ::close(fd);
  return unwritten_.empty();
}

}  // namespace services
