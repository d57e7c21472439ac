/*
 * Keeps settings as one in-memory dictionary backed by a property-list file. The file is read on
 * first access, not at construction, and setters change only memory and mark it dirty. The whole
 * dictionary goes to disk on synchronize(), on a switch of file, on destruction or, for the shared
 * instance, at exit. Public methods take mutex_ themselves, while load(), find(), store() and
 * write() expect it to be held already. A file that does not read is moved aside; if it cannot be
 * moved, writing stays blocked for it.
 */
#include "base/UserDefaults.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "base/Files.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Paths.h"
#include "base/PropertyListFormats.h"
#include "base/ReadLimits.h"

namespace base {

namespace {
constexpr const char* kFileName = "doctor-app.plist";
// Defaults hold personal data (the doctor's phone, session flags): owner only.
constexpr auto kPermissions = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
}  // namespace

UserDefaults& UserDefaults::standard() {
  // Never destroyed, so a late reader on another thread never meets a dead object;
  // changes still unsaved at exit are written by the handler below.
  static UserDefaults* const instance = [] {
    auto* defaults = new UserDefaults(std::filesystem::path());
    std::atexit([] { instance->writeIfFolderExists(); });
    return defaults;
  }();
  // Runs on every call, so the shared store follows paths::preferences() if its answer changes;
  // for an unchanged path useFile() returns at once.
  instance->useFile(paths::preferences() / kFileName);
  return *instance;
}

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) {}

UserDefaults::~UserDefaults() {
  std::lock_guard lock(mutex_);
  if (dirty_) write();
}

// Pending changes belong to the old file, so they are written there before the switch, and only
// while its folder still stands.
void UserDefaults::useFile(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  if (file == file_) return;
  if (dirty_) {
    std::error_code ec;
    if (std::filesystem::is_directory(file_.parent_path(), ec)) write();
  }
  file_ = file;
  values_ = Value::object();
  // Everything known about the old file is reset together: loaded_ makes the next access read the
  // new one, and a leftover unreadableStays_ would block its writes.
  loaded_ = false;
  dirty_ = false;
  failing_ = false;
  unreadable_.reset();
  unreadableStays_ = false;
  setThisRun_.clear();
}

void UserDefaults::writeIfFolderExists() {
  std::lock_guard lock(mutex_);
  std::error_code ec;
  if (dirty_ && std::filesystem::is_directory(file_.parent_path(), ec)) write();
}

void UserDefaults::load() const {
  if (loaded_) return;
  // Set before the read, so a missing or unreadable file is tried once and not again at each
  // access. From then on memory decides, until useFile() names another file.
  loaded_ = true;
  // None stands at a first launch; a folder in the way holds no settings: writes fail while it
  // stands, and go once it is gone.
  if (!files::standsAsFile(file_)) return;
  auto bytes = files::read(file_, files::SizeCap::Record);
  auto value = bytes ? propertyListFromBytes(*bytes) : std::nullopt;
  if (value && value->is_object()) {
    values_ = std::move(*value);
    return;
  }
  // What it holds may be all the doctor set: it goes aside, or stays, never replaced.
  const auto aside = files::setAsideUnreadable(file_);
  unreadable_ = Unreadable{file_.string(), aside.value_or("")};
  unreadableStays_ = !aside;
  logOnce(LogLevel::Warning, "defaults-unreadable:" + file_.string(),
          "user defaults at " + file_.string() + " do not read; starting empty");
}

// The pointer leads into values_, so it holds only under the lock and until the next change; the
// getters copy what they need before they return.
const Value* UserDefaults::find(std::string_view key) const {
  load();
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &*it;
}

void UserDefaults::store(std::string_view key, Value value) {
  load();
  values_[std::string(key)] = std::move(value);
  dirty_ = true;
  if (!setThisRun_.contains(key)) setThisRun_.emplace(key);
}

// Writes the whole dictionary, not just the changed keys. dirty_ falls only after a successful
// write, so a failed one can be repeated with nothing lost from memory.
bool UserDefaults::write() {
  if (unreadableStays_) {
    // No file call has failed here, so errno is set by hand to give the caller of synchronize() a
    // reason.
    errno = EPERM;
    return false;
  }
  auto bytes = binaryPropertyList(values_);
  if (!bytes || !files::writeAtomically(file_, *bytes, kPermissions)) return false;
  dirty_ = false;
  failing_ = false;
  return true;
}

Value UserDefaults::objectForKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const Value* value = find(key);
  // An absent key reads as null, which cannot be mistaken for a stored value because setObject()
  // treats null as removal.
  return value ? *value : Value();
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const Value* value = find(key);
  if (!value) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  // Numbers and booleans read as text too; data, arrays and dictionaries do not.
  if (value->is_number() || value->is_boolean()) return stringValue(*value);
  return std::nullopt;
}

bool UserDefaults::boolForKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const Value* value = find(key);
  return value && boolValue(*value);
}

// True only when the key was stored since this file came into use. A true that was merely loaded
// from disk answers false here, though boolForKey() answers true.
bool UserDefaults::boolSetThisRun(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const Value* value = find(key);
  return value && setThisRun_.contains(key) && boolValue(*value);
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const Value* value = find(key);
  return value ? integerValue(*value) : 0;
}

double UserDefaults::doubleForKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const Value* value = find(key);
  return value ? doubleValue(*value) : 0.0;
}

std::optional<Bytes> UserDefaults::dataForKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const Value* value = find(key);
  if (!value || !isData(*value)) return std::nullopt;
  return static_cast<const Bytes&>(value->get_binary());
}

std::optional<Value> UserDefaults::arrayForKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const Value* value = find(key);
  if (!value || !value->is_array()) return std::nullopt;
  return *value;
}

std::optional<Value> UserDefaults::dictionaryForKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const Value* value = find(key);
  if (!value || !value->is_object()) return std::nullopt;
  return *value;
}

Value UserDefaults::dictionaryRepresentation() const {
  std::lock_guard lock(mutex_);
  load();
  return values_;
}

bool UserDefaults::setObject(const Value& value, std::string_view key) {
  if (value.is_null()) {
    // removeObjectForKey() takes the lock itself, so it is called before this method does.
    removeObjectForKey(key);
    return true;
  }
  // All values are written as one property list, so a value that has no such form is refused here,
  // before it can join the others.
  if (key.find('\0') != std::string_view::npos || !detail::isPropertyListAt(value, 1)) {
    logWarning() << "user default " << key << " refused: it holds a null or a value with no property-list form";
    return false;
  }
  std::lock_guard lock(mutex_);
  store(key, value);
  return true;
}

void UserDefaults::setData(const Bytes& value, std::string_view key) {
  std::lock_guard lock(mutex_);
  store(key, dataValue(value));
}

void UserDefaults::setBool(bool value, std::string_view key) {
  std::lock_guard lock(mutex_);
  store(key, value);
}

void UserDefaults::setInteger(std::int64_t value, std::string_view key) {
  std::lock_guard lock(mutex_);
  store(key, value);
}

void UserDefaults::setDouble(double value, std::string_view key) {
  std::lock_guard lock(mutex_);
  store(key, value);
}

void UserDefaults::removeObjectForKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  load();
  // Removing an absent key leaves dirty_ alone and so causes no write.
  if (values_.erase(std::string(key)) > 0) dirty_ = true;
  if (const auto set = setThisRun_.find(key); set != setThisRun_.end()) setThisRun_.erase(set);
}

void UserDefaults::removeObjectsForKeys(const std::vector<std::string>& keys) {
  std::lock_guard lock(mutex_);
  load();
  // The views point into the strings of keys, which outlive this set.
  const std::unordered_set<std::string_view> removed(keys.begin(), keys.end());
  // One erase per key would move every member after it, each time.
  const std::size_t before = values_.size();
  Value kept = Value::object();
  for (auto& [key, value] : values_.items())
    if (!removed.contains(key)) kept[key] = std::move(value);
  values_ = std::move(kept);
  for (const auto& key : keys)
    if (const auto set = setThisRun_.find(key); set != setThisRun_.end()) setThisRun_.erase(set);
  // The count tells whether anything went: of five values, a list naming one present key and two
  // absent ones leaves four, so the change needs saving.
  if (values_.size() != before) dirty_ = true;
}

std::optional<UserDefaults::Unreadable> UserDefaults::takeUnreadable() {
  std::lock_guard lock(mutex_);
  load();
  // The report is handed over once; a second call gets nothing. Loading first means the answer
  // does not depend on an earlier access.
  return std::exchange(unreadable_, std::nullopt);
}

bool UserDefaults::synchronize() {
  std::string failedFile;
  int failure = 0;
  {
    std::lock_guard lock(mutex_);
    if (!dirty_ || write()) return true;
    // Copied at once, since unlocking, logging and observers may all change errno.
    failure = errno;
    // A file that did not read and stays was told as it was read: nothing is written over it.
    if (failing_ || unreadableStays_) return false;
    // One run of failures is told once: three failed calls in a row log and post a single time. A
    // successful write or a switch of file clears the flag, so a later failure is told again.
    failing_ = true;
    // Copied under the lock, as another thread may switch file_ once it is released.
    failedFile = file_.string();
  }
  logError() << "user defaults could not be written to " << failedFile
             << "; the changes are kept until a write succeeds";
  // Told outside the lock: an observer may read the defaults.
  NotificationCenter::defaultCenter().post(kDidFailToSaveNotification, this,
                                           Value{{"file", failedFile}, {"error", failure}});
  // What the write met stays errno's answer, whatever the log and the observers did.
  errno = failure;
  return false;
}

}  // namespace base
