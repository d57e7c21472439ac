/*
 * Answers lookups from a view merged of three layers: the bundle's Info.json, the override file
 * and the values set for this process, the later ones winning. A lookup takes the mutex and runs
 * refresh(), which returns at once unless the bundle, the variable or a watched file may have
 * changed. Otherwise reload() looks at both files again, and merge() rebuilds the view when one of
 * their objects differs. string() and boolean() lock through value(), so they must not hold the
 * mutex themselves.
 */
#include "base/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"

namespace base {

namespace fs = std::filesystem;

namespace {

// How a value may appear in a log: secrets never do.
std::string shown(const std::string& key, const Value& value) {
  std::ostringstream out;
  if (Settings::isSecretKey(key))
    out << Secret{};
  else
    out << value.dump();
  return out.str();
}

}  // namespace

Settings& Settings::shared() {
  static Settings settings;
  return settings;
}

bool Settings::isSecretKey(const std::string& key) {
  std::string lower(key);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // A match anywhere in the name counts: IMAppKey becomes imappkey, which holds key, so its value
  // is hidden.
  for (const char* word : {"key", "secret", "pem", "password", "token"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

bool Settings::reload(Source& source, const fs::path& path, const char* what) {
  // Taken before the bytes are read, so a write in between leaves an older stamp here and the next
  // call reads again.
  const auto stamp = files::stampOf(path);
  const bool samePath = path == source.path;
  // A file rewritten within the file clock's step of our last read may keep its size and times:
  // its bytes are compared instead.
  if (samePath && stamp == source.stamp && (!stamp || stamp->settledAt(source.readAtNs))) return false;

  source.path = path;
  source.stamp = stamp;
  source.readAtNs = files::realNowNs();
  // Stays empty for a missing or unusable file, so its keys leave the merged view instead of
  // keeping their last values.
  Value object = Value::object();
  if (!stamp) {
    source.bytes.clear();
    if (!path.empty())
      logOnce(LogLevel::Warning, std::string("settings-missing:") + path.string(),
              std::string("settings: the ") + what + " file " + path.string() + " is missing; ignored");
  } else {
    auto bytes = files::read(path, files::SizeCap::Record);
    // The new stamp and read time are already kept, so equal bytes need no second parse.
    if (samePath && bytes && *bytes == source.bytes) return false;
    source.bytes = bytes.value_or("");
    // The parser's message may quote the file, and the file holds keys: only the path is logged.
    Value parsed = parseJson(source.bytes);
    if (bytes && !parsed.is_discarded() && parsed.is_object())
      object = std::move(parsed);
    else
      logOnce(LogLevel::Warning, std::string("settings-corrupt:") + path.string(),
              std::string("settings: the ") + what + " file " + path.string() + " is not a JSON object; ignored");
  }
  // Parsed values are compared, so a file that was only reformatted causes no merge.
  if (object == source.object) return false;
  source.object = std::move(object);
  return true;
}

void Settings::merge() {
  // Starts again from the info layer, so a dropped override uncovers the value below: with Channel
  // a, b and c in the three layers the result is c, and b once set() drops its own. A nested
  // object is replaced whole.
  merged_ = info_.object;
  for (const auto* layer : {&overrides_.object, &programmatic_})
    for (const auto& [key, value] : layer->items()) merged_[key] = value;
}

void Settings::refresh() {
  const fs::path& root = Bundle::main().resourcePath();
  const char* env = std::getenv("DOCTOR_APP_SETTINGS");
  const std::string_view overridePath = env ? env : "";
  const bool moved = !loaded_ || infoRoot_ != root || overridePath_ != overridePath;
  if (!moved && !watch_.mayHaveChanged()) return;
  if (moved) {
    infoRoot_ = root;
    infoPath_ = root / "Info.json";
    overridePath_ = overridePath;
  }
  // Watched before they are read: a change while they are read is told at the next call.
  watch_.watch({infoPath_, fs::path(overridePath_)});
  bool changed = reload(info_, infoPath_, "info");
  if (reload(overrides_, fs::path(overridePath_), "override")) {
    changed = true;
    if (!overrides_.object.empty()) {
      std::ostringstream line;
      line << "settings: overrides from " << overridePath_ << ":";
      for (const auto& [key, value] : overrides_.object.items()) line << ' ' << key << '=' << shown(key, value);
      logInfo() << line.str();
    }
  }
  if (changed || !loaded_) merge();
  loaded_ = true;
}

Value Settings::value(const std::string& key) {
  std::lock_guard lock(mutex_);
  refresh();
  return member(merged_, key);
}

std::string Settings::string(const std::string& key) {
  Value v = value(key);
  if (v.is_string()) return v.get<std::string>();
  return v.is_null() ? std::string() : stringValue(v);
}

bool Settings::boolean(const std::string& key) {
  Value v = value(key);
  if (v.is_boolean()) return v.get<bool>();
  return boolValue(v);
}

Value Settings::dictionary() {
  std::lock_guard lock(mutex_);
  refresh();
  return merged_;
}

void Settings::set(const std::string& key, Value value) {
  std::lock_guard lock(mutex_);
  refresh();
  if (value.is_null()) {
    programmatic_.erase(key);
    logInfo() << "settings: " << key << " no longer set by the process";
  } else {
    logInfo() << "settings: " << key << " set by the process to " << shown(key, value);
    programmatic_[key] = std::move(value);
  }
  // refresh() ran before programmatic_ changed, so the merged view does not show the change until
  // this call.
  merge();
}

}  // namespace base
