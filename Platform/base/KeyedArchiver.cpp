/*
 * Turns objects and Values into binary property lists and back, in memory or on disk. Encoding
 * gathers items through Coder::put into a tree, which archive wraps in a header and serializes;
 * each nested object writes through a Coder of its own. Decoding checks the header, then hands a
 * reading Coder to a callback, and objectFrom finds a factory by class name to rebuild an object.
 * The Coders of one run share a State, whose failed flag archive reads once at the end. A class
 * must be registered before an archive that names it is read.
 */
#include "base/KeyedArchiver.h"

#include <map>
#include <mutex>

#include "base/Files.h"
#include "base/JsonDepth.h"
#include "base/Log.h"
#include "base/ReadLimits.h"

// Layout of an archive (a binary property list):
//   { "$archiver": "base.KeyedArchiver", "$version": 1, "$top": { "root": item } }
// where an item is a string, integer, real, boolean, data, date or array of items, or
// a dictionary tagged by its only key, so that no value can pass for another:
//   { "$class": name, "$keys": { key: item } }   an archived object
//   { "$dict": { key: item } }                   a Value object
//   { "$null": true }                            a Value null

namespace base {

struct Coder::State {
  std::string origin;  // the file or "data", for logs
  int depth = 0;
  // Set when an encoding step cannot go on and never cleared; encoders need no checks of their
  // own, since archive then refuses the whole result.
  bool failed = false;
};

namespace {
// unarchive accepts only this exact text, so changing it makes files already written unreadable,
// and they are then set aside.
constexpr const char* kArchiverName = "base.KeyedArchiver";
constexpr std::int64_t kVersion = 1;
constexpr const char* kRootKey = "root";
// Deeper trees than any record of ours are taken as hostile or cyclic: values as deep as
// every value may lie, and objects in objects as deep.
constexpr auto kMaxDepth = static_cast<int>(kMaxValueDepth);

// Null in, null out, so lookups can be chained without checks. The pointer leads into the
// dictionary itself and holds only while that tree lives unchanged.
const Value* member(const Value* dictionary, std::string_view key) {
  if (!dictionary || !dictionary->is_object()) return nullptr;
  auto it = dictionary->find(std::string(key));
  return it == dictionary->end() ? nullptr : &*it;
}

// Reading does not look for this tag: itemValue gives null for a dictionary without $dict, and
// scalarAt for any dictionary.
Value nullMarker() {
  Value marker = Value::object();
  marker["$null"] = true;
  return marker;
}

bool isObjectItem(const Value* node) {
  const Value* name = member(node, "$class");
  const Value* keys = member(node, "$keys");
  return name && name->is_string() && keys && keys->is_object();
}

// The item of a Value; too deep a tree marks the archiving failed. Scalars stay as they
// are: one with no property-list form fails the archive as a whole when it is written.
Value valueItem(const Value& value, int depth, bool& failed) {
  // The root counts as 0, so with a limit of 512 a value under 512 containers passes and one under
  // 513 fails the archive. The $dict wrapper adds nothing to the count.
  if (depth > kMaxDepth) {
    failed = true;
    return nullMarker();
  }
  switch (value.type()) {
    case Value::value_t::object: {
      Value dictionary = Value::object();
      for (const auto& [key, item] : value.items()) dictionary[key] = valueItem(item, depth + 1, failed);
      // For example {"a": null} becomes {"$dict": {"a": {"$null": true}}}. A key such as $class in
      // the caller's data ends up under $dict, where isObjectItem does not look.
      Value wrapper = Value::object();
      wrapper["$dict"] = std::move(dictionary);
      return wrapper;
    }
    case Value::value_t::array: {
      Value array = Value::array();
      for (const auto& item : value) array.push_back(valueItem(item, depth + 1, failed));
      return array;
    }
    case Value::value_t::null:
    case Value::value_t::discarded: return nullMarker();
    default: return value;
  }
}

// The Value of an item; archived objects and anything foreign read as null.
Value itemValue(const Value& node, int depth) {
  // Reading cuts a branch beyond the limit to null and keeps the rest, where valueItem fails the
  // whole archive.
  if (depth > kMaxDepth) return nullptr;
  if (node.is_object()) {
    const Value* dictionary = member(&node, "$dict");
    if (!dictionary || !dictionary->is_object()) return nullptr;
    Value object = Value::object();
    for (const auto& [key, item] : dictionary->items()) object[key] = itemValue(item, depth + 1);
    return object;
  }
  if (node.is_array()) {
    Value array = Value::array();
    for (const auto& item : node) array.push_back(itemValue(item, depth + 1));
    return array;
  }
  return node;
}

// Created on first call, so a static initializer in another source file can register a class
// whatever the order of initialization.
std::mutex& registryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, KeyedArchiver::Factory, std::less<>>& registry() {
  static std::map<std::string, KeyedArchiver::Factory, std::less<>> factories;
  return factories;
}

std::string_view asText(const Bytes& data) { return {reinterpret_cast<const char*>(data.data()), data.size()}; }
}  // namespace

// Coder: encoding

void Coder::put(std::string_view key, Value item) {
  // A coder with no dictionary to write to fails the whole archive instead of losing the item
  // unnoticed. A key used twice keeps the later item.
  if (!keys_) {
    state_->failed = true;
    return;
  }
  (*keys_)[std::string(key)] = std::move(item);
}

void Coder::encode(std::string_view key, bool value) { put(key, Value(value)); }

void Coder::encodeInteger(std::string_view key, std::int64_t value) { put(key, Value(value)); }

void Coder::encodeDouble(std::string_view key, double value) { put(key, Value(value)); }

// Without this overload a string literal would pick the bool one, as a pointer converts to bool
// ahead of string_view. A null pointer writes no key, so containsValue is false later.
void Coder::encode(std::string_view key, const char* value) {
  if (value) encode(key, std::string_view(value));
}

void Coder::encode(std::string_view key, std::string_view value) { put(key, Value(std::string(value))); }

void Coder::encode(std::string_view key, const std::string& value) { encode(key, std::string_view(value)); }

void Coder::encode(std::string_view key, const Bytes& value) { put(key, dataValue(value)); }

void Coder::encode(std::string_view key, const Value& value) { put(key, valueItem(value, 0, state_->failed)); }

void Coder::encode(std::string_view key, const Archivable& object) { put(key, objectItem(object)); }

void Coder::encodeObjectList(std::string_view key, const std::vector<const Archivable*>& objects) {
  Value array = Value::array();
  for (const Archivable* object : objects) array.push_back(objectItem(*object));
  put(key, std::move(array));
}

Value Coder::objectItem(const Archivable& object) {
  // An object that (through its keys) holds itself would never end.
  if (state_->depth >= kMaxDepth) {
    state_->failed = true;
    return nullMarker();
  }
  std::string name = object.className();
  if (name.empty()) {
    state_->failed = true;
    return nullMarker();
  }
  Value node = Value::object();
  node["$class"] = std::move(name);
  node["$keys"] = Value::object();
  // Raised around the nested call only, so siblings do not add up: a list of 1000 objects stays at
  // one depth, while a chain of objects fails at its 513th.
  ++state_->depth;
  // The coder writes straight into node, so $keys has to stand before it is made, and node must
  // not change until encodeWithCoder returns.
  Coder coder(&node["$keys"], state_);
  object.encodeWithCoder(coder);
  --state_->depth;
  return node;
}

// Coder: decoding

const Value* Coder::item(std::string_view key) const { return member(readKeys_, key); }

bool Coder::containsValue(std::string_view key) const { return item(key) != nullptr; }

Value Coder::scalarAt(std::string_view key) const {
  const Value* node = item(key);
  if (!node || node->is_object() || node->is_array()) return nullptr;
  return *node;
}

std::string Coder::decodeString(std::string_view key) const {
  const Value* node = item(key);
  if (node && node->is_string()) return node->get<std::string>();
  // A number or boolean reads as its text, 42 as "42"; data, null and a missing key give an empty
  // string.
  Value value = scalarAt(key);
  return value.is_number() || value.is_boolean() ? stringValue(value) : std::string();
}

std::int64_t Coder::decodeInteger(std::string_view key) const { return integerValue(scalarAt(key)); }

double Coder::decodeDouble(std::string_view key) const { return doubleValue(scalarAt(key)); }

bool Coder::decodeBool(std::string_view key) const { return boolValue(scalarAt(key)); }

Bytes Coder::decodeBytes(std::string_view key) const {
  const Value* node = item(key);
  if (!node || !isData(*node)) return {};
  return static_cast<const Bytes&>(node->get_binary());
}

Value Coder::decodeArray(std::string_view key) const {
  const Value* node = item(key);
  // Archived objects inside the array become null and keep their place, so indexes hold;
  // decodeArchivables drops what it cannot build instead.
  return node && node->is_array() ? itemValue(*node, 0) : Value::array();
}

Value Coder::decodeDictionary(std::string_view key) const {
  const Value* node = item(key);
  Value value = node ? itemValue(*node, 0) : Value();
  return value.is_object() ? value : Value::object();
}

Value Coder::decodeValue(std::string_view key) const {
  const Value* node = item(key);
  return node ? itemValue(*node, 0) : Value();
}

std::shared_ptr<Archivable> Coder::objectFrom(const Value* node) const {
  if (!isObjectItem(node) || state_->depth >= kMaxDepth) return nullptr;
  const std::string& name = member(node, "$class")->get_ref<const std::string&>();
  // The count rises through factories that decode further objects with the same State, so an
  // object nested under 512 others comes back as null.
  ++state_->depth;
  auto object = KeyedArchiver::build(name, Coder(member(node, "$keys"), state_));
  --state_->depth;
  return object;
}

std::shared_ptr<Archivable> Coder::decodeArchivable(std::string_view key) const { return objectFrom(item(key)); }

std::vector<std::shared_ptr<Archivable>> Coder::decodeArchivables(std::string_view key) const {
  std::vector<std::shared_ptr<Archivable>> objects;
  const Value* array = item(key);
  if (!array || !array->is_array()) return objects;
  for (const auto& node : *array)
    if (auto object = objectFrom(&node)) objects.push_back(std::move(object));
  return objects;
}

// KeyedArchiver

void KeyedArchiver::registerClass(std::string_view className, Factory factory) {
  std::lock_guard lock(registryMutex());
  registry().insert_or_assign(std::string(className), factory);
}

std::shared_ptr<Archivable> KeyedArchiver::build(std::string_view className, const Coder& coder) {
  Factory factory = nullptr;
  {
    // The lock covers the lookup only. A factory may decode nested objects, which come back to
    // build, and one thread must not lock a std::mutex twice.
    std::lock_guard lock(registryMutex());
    auto it = registry().find(className);
    if (it != registry().end()) factory = it->second;
  }
  if (!factory) {
    logOnce(LogLevel::Warning, "archive-class:" + coder.state_->origin + ":" + std::string(className),
            "archive " + coder.state_->origin + " holds an object of an unknown class " + std::string(className));
    return nullptr;
  }
  return factory(coder);
}

std::optional<Bytes> KeyedArchiver::archive(const std::function<void(Coder&)>& encodeRoot) {
  Coder::State state;
  Value top = Value::object();
  Coder coder(&top, &state);
  encodeRoot(coder);
  Value file = Value::object();
  file["$archiver"] = kArchiverName;
  file["$version"] = kVersion;
  file["$top"] = std::move(top);
  auto bytes = state.failed ? std::nullopt : binaryPropertyList(file);
  if (!bytes) {
    logWarning() << "archiving refused: a text is no UTF-8, a date is no number, objects nest without end, or the "
                    "archive comes to more than its reader takes";
    return std::nullopt;
  }
  const auto* first = reinterpret_cast<const std::uint8_t*>(bytes->data());
  return Bytes(first, first + bytes->size());
}

bool KeyedArchiver::unarchive(std::string_view bytes, const std::string& origin,
                              const std::function<void(const Coder&)>& read) {
  auto file = propertyListFromBytes(bytes);
  const Value* archiver = file ? member(&*file, "$archiver") : nullptr;
  const Value* top = file ? member(&*file, "$top") : nullptr;
  if (!archiver || !archiver->is_string() || archiver->get_ref<const std::string&>() != kArchiverName || !top ||
      !top->is_object()) {
    logOnce(LogLevel::Warning, "archive-corrupt:" + origin, "not a readable archive: " + origin);
    return false;
  }
  // The state and the tree live in this call, so read may not keep the Coder or a copy of it for
  // later.
  Coder::State state{origin};
  read(Coder(top, &state));
  // True speaks for the header alone: a missing root or an unknown class still gives true, so the
  // callers do not set the file aside.
  return true;
}

std::optional<std::string> KeyedArchiver::readFile(const std::filesystem::path& path) {
  auto bytes = files::read(path, files::SizeCap::Record);
  if (bytes) return bytes;
  if (files::standsAsFile(path))
    files::setAsideUnreadable(path);
  else
    logOnce(LogLevel::Info, "archive-missing:" + path.string(), "no archive at " + path.string());
  return std::nullopt;
}

bool KeyedArchiver::archiveRootObject(const Archivable& root, const std::filesystem::path& path) {
  auto data = archivedDataWithRootObject(root);
  // A refused archive ends here before any writing, so the file at path stays as it was.
  return data && files::writeAtomically(path, asText(*data));
}

bool KeyedArchiver::archiveRootObject(const Value& root, const std::filesystem::path& path) {
  auto data = archivedDataWithRootObject(root);
  return data && files::writeAtomically(path, asText(*data));
}

std::optional<Bytes> KeyedArchiver::archivedDataWithRootObject(const Archivable& root) {
  return archive([&](Coder& coder) { coder.encode(kRootKey, root); });
}

std::optional<Bytes> KeyedArchiver::archivedDataWithRootObject(const Value& root) {
  return archive([&](Coder& coder) { coder.encode(kRootKey, root); });
}

std::shared_ptr<Archivable> KeyedArchiver::unarchiveObjectWithFile(const std::filesystem::path& path) {
  auto bytes = readFile(path);
  if (!bytes) return nullptr;
  std::shared_ptr<Archivable> object;
  if (!unarchive(*bytes, path.string(), [&](const Coder& coder) { object = coder.decodeArchivable(kRootKey); }))
    files::setAsideUnreadable(path);
  return object;
}

std::shared_ptr<Archivable> KeyedArchiver::unarchiveObjectWithData(const Bytes& data) {
  std::shared_ptr<Archivable> object;
  unarchive(asText(data), "data", [&](const Coder& coder) { object = coder.decodeArchivable(kRootKey); });
  return object;
}

std::optional<Value> KeyedArchiver::unarchiveValueWithData(const Bytes& data) {
  std::optional<Value> value;
  unarchive(asText(data), "data", [&](const Coder& coder) {
    // An archived object as root gives no value, as does a missing root, while an archived null
    // gives an optional that holds null, so callers can tell them apart.
    if (coder.containsValue(kRootKey) && !isObjectItem(coder.item(kRootKey))) value = coder.decodeValue(kRootKey);
  });
  return value;
}

std::optional<Value> KeyedArchiver::unarchiveValueWithFile(const std::filesystem::path& path) {
  auto bytes = readFile(path);
  if (!bytes) return std::nullopt;
  std::optional<Value> value;
  // Only a bad header sets the file aside here; a readable archive whose root is an object gives
  // nullopt and stays in place.
  if (!unarchive(*bytes, path.string(), [&](const Coder& coder) {
        if (coder.containsValue(kRootKey) && !isObjectItem(coder.item(kRootKey))) value = coder.decodeValue(kRootKey);
      }))
    files::setAsideUnreadable(path);
  return value;
}

}  // namespace base
