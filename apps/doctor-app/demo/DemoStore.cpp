#include "demo/DemoStore.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Storage.h"

namespace {

// Every text of `value` that starts with `from` starts with `to` instead.
base::Value rewritten(const base::Value& value, const std::string& from, const std::string& to) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    return text.starts_with(from) ? base::Value(to + text.substr(from.size())) : value;
  }
  if (!value.is_structured()) return value;
  base::Value copy = value;
  for (auto& item : copy) item = rewritten(item, from, to);
  return copy;
}

}  // namespace

base::Value DemoStore::resolved(const base::Value& value, const std::string& rootURL) {
  return rewritten(value, kRootMark, rootURL);
}

DemoStore::DemoStore(std::filesystem::path file, std::string rootURL)
    : file_(std::move(file)), rootURL_(std::move(rootURL)) {
  auto text = base::files::read(file_);
  if (!text) return;
  base::Value saved = base::parseJson(*text);
  if (!saved.is_object()) {
    base::logWarning() << "demo: " << file_.filename().string() << " is not the demo's state; the demo starts afresh";
    return;
  }
  sections_ = rewritten(saved, kRootMark, rootURL_);
}

base::Value DemoStore::notKept() { return {{"code", kNotKeptCode}, {"msg", kNotKeptText}}; }

base::Value DemoStore::section(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return base::member(sections_, name);
}

bool DemoStore::save(const std::string& name, base::Value value) {
  return update(name, [&](base::Value& section) {
    section = std::move(value);
    return true;
  });
}

bool DemoStore::update(const std::string& name, const std::function<bool(base::Value&)>& change) {
  return updateSections([&](Sections& sections) { return change(sections[name]); });
}

base::Value& DemoStore::Sections::operator[](const std::string& name) {
  const auto taken = taken_.find(name);
  if (taken != taken_.end()) return taken->second;
  return taken_.emplace(name, base::member(kept_, name)).first->second;
}

bool DemoStore::updateSections(const std::function<bool(Sections& sections)>& change) {
  std::lock_guard lock(mutex_);
  // Changed on copies of the sections it touches: the memory takes the change only once the
  // file holds it.
  Sections changed(sections_);
  if (!change(changed)) return true;
  // The changed sections stand in the memory for the write; those they replaced (none, for a
  // section that was not there) go back when the file does not take them, or the write throws.
  std::vector<std::pair<std::string, std::optional<base::Value>>> replaced;
  replaced.reserve(changed.taken_.size());
  const auto restore = [&] {
    for (auto& [name, was] : replaced) {
      if (was)
        sections_[name] = std::move(*was);
      else
        sections_.erase(name);
    }
  };
  try {
    for (auto& [name, section] : changed.taken_) {
      const bool held = sections_.contains(name);
      // Only read, where there was none: nothing to write.
      if (!held && section.is_null()) continue;
      replaced.emplace_back(name, held ? std::optional(std::move(sections_[name])) : std::nullopt);
      sections_[name] = std::move(section);
    }
    if (write(sections_)) return true;
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return false;
}

bool DemoStore::write(const base::Value& sections) const {
  const std::string text = rewritten(sections, rootURL_, kRootMark).dump(2);
  namespace fs = std::filesystem;
  // The server's disk, not the phone's: a full phone does not stop what the server keeps.
  base::storage::Elsewhere server;
  if (base::files::writeAtomically(file_, text, fs::perms::owner_read | fs::perms::owner_write)) return true;
  base::logError() << "demo: " << file_.filename().string() << " could not be written; the change is refused";
  return false;
}

bool DemoStore::listHolds(const std::string& name, const std::string& owner, const char* list,
                          const std::string& id) const {
  const base::Value kept = section(name);
  const base::Value& ids = base::member(base::member(kept, owner), list);
  return ids.is_array() && std::find(ids.begin(), ids.end(), base::Value(id)) != ids.end();
}

bool DemoStore::markIn(base::Value& section, const std::string& owner, const char* list, const std::string& id,
                       bool on) {
  if (!section.is_object()) section = base::Value::object();
  base::Value& mine = section[owner];
  if (!mine.is_object()) mine = base::Value::object();
  base::Value& ids = mine[list];
  if (!ids.is_array()) ids = base::Value::array();
  const auto at = std::find(ids.begin(), ids.end(), base::Value(id));
  if ((at != ids.end()) == on) return false;
  if (on)
    ids.push_back(id);
  else
    ids.erase(at);
  return true;
}

DemoStore::Mark DemoStore::mark(const std::string& name, const std::string& owner, const char* list,
                                const std::string& id, bool on) {
  return mark(name, owner, list, std::vector<std::string>{id}, on);
}

DemoStore::Mark DemoStore::mark(const std::string& name, const std::string& owner, const char* list,
                                const std::vector<std::string>& ids, bool on) {
  bool changed = false;
  const bool kept = update(name, [&](base::Value& section) {
    for (const auto& id : ids) changed = markIn(section, owner, list, id, on) || changed;
    return changed;
  });
  if (!kept) return Mark::NotKept;
  return changed ? Mark::Changed : Mark::AlreadySo;
}
