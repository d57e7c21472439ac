#include "base/KeyedArchiver.h"

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>

#include "base/Files.h"
#include "base/Log.h"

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
  bool failed = false;
};

namespace {
constexpr const char* kArchiverName = "base.KeyedArchiver";
constexpr std::uint64_t kVersion = 1;
constexpr const char* kRootKey = "root";
// Deeper trees than any record of ours are taken as hostile or cyclic.
constexpr int kMaxDepth = 512;

struct PlistFree {
  void operator()(void* node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, PlistFree>;

bool hasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

bool isType(plist_t node, plist_type type) { return node && plist_get_node_type(node) == type; }

plist_t member(plist_t dict, const char* key) { return isType(dict, PLIST_DICT) ? plist_dict_get_item(dict, key) : nullptr; }

plist_t nullMarker() {
  plist_t marker = plist_new_dict();
  plist_dict_set_item(marker, "$null", plist_new_bool(1));
  return marker;
}

bool isObjectItem(plist_t node) {
  return isType(member(node, "$class"), PLIST_STRING) && isType(member(node, "$keys"), PLIST_DICT);
}

// The item of a Value; a part with no archive form marks the archiving failed.
plist_t valueItem(const Value& value, int depth, bool& failed) {
  if (depth > kMaxDepth) {
    failed = true;
    return nullMarker();
  }
  switch (value.type()) {
    case Value::value_t::object: {
      plist_t dict = plist_new_dict();
      for (const auto& [key, item] : value.items()) {
        if (hasNul(key)) {
          failed = true;
          continue;
        }
        plist_dict_set_item(dict, key.c_str(), valueItem(item, depth + 1, failed));
      }
      plist_t wrapper = plist_new_dict();
      plist_dict_set_item(wrapper, "$dict", dict);
      return wrapper;
    }
    case Value::value_t::array: {
      plist_t array = plist_new_array();
      for (const auto& item : value) plist_array_append_item(array, valueItem(item, depth + 1, failed));
      return array;
    }
    case Value::value_t::null:
    case Value::value_t::discarded: return nullMarker();
    default:
      if (plist_t scalar = detail::scalarNode(value)) return scalar;
      break;
  }
  failed = true;
  return nullMarker();
}

// The Value of an item; archived objects and anything foreign read as null.
Value itemValue(plist_t node, int depth) {
  if (!node || depth > kMaxDepth) return nullptr;
  switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
      plist_t dict = member(node, "$dict");
      if (!isType(dict, PLIST_DICT)) return nullptr;
      Value object = Value::object();
      plist_dict_iter iter = nullptr;
      plist_dict_new_iter(dict, &iter);
      for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(dict, iter, &key, &item);
        if (!item) {
          std::free(key);
          break;
        }
        if (key) object[key] = itemValue(item, depth + 1);
        std::free(key);
      }
      std::free(iter);
      return object;
    }
    case PLIST_ARRAY: {
      Value array = Value::array();
      plist_array_iter iter = nullptr;
      plist_array_new_iter(node, &iter);
      for (;;) {
        plist_t item = nullptr;
        plist_array_next_item(node, iter, &item);
        if (!item) break;
        array.push_back(itemValue(item, depth + 1));
      }
      std::free(iter);
      return array;
    }
    default: return detail::scalarValue(node).value_or(nullptr);
  }
}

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

void Coder::put(std::string_view key, void* item) {
  if (!keys_ || hasNul(key)) {
    state_->failed = true;
    plist_free(item);
    return;
  }
  plist_dict_set_item(keys_, std::string(key).c_str(), item);
}

void Coder::encode(std::string_view key, bool value) { put(key, plist_new_bool(value ? 1 : 0)); }

void Coder::encodeInteger(std::string_view key, std::int64_t value) {
  put(key, plist_new_uint(static_cast<std::uint64_t>(value)));
}

void Coder::encodeDouble(std::string_view key, double value) { put(key, plist_new_real(value)); }

void Coder::encode(std::string_view key, const char* value) {
  if (value) encode(key, std::string_view(value));
}

void Coder::encode(std::string_view key, std::string_view value) {
  if (hasNul(value)) {
    state_->failed = true;
    return;
  }
  put(key, plist_new_string(std::string(value).c_str()));
}

void Coder::encode(std::string_view key, const std::string& value) { encode(key, std::string_view(value)); }

void Coder::encode(std::string_view key, const Bytes& value) {
  put(key, plist_new_data(reinterpret_cast<const char*>(value.data()), value.size()));
}

void Coder::encode(std::string_view key, const Value& value) { put(key, valueItem(value, 0, state_->failed)); }

void Coder::encode(std::string_view key, const Archivable& object) { put(key, objectItem(object)); }

void Coder::encodeObjectList(std::string_view key, const std::vector<const Archivable*>& objects) {
  plist_t array = plist_new_array();
  for (const Archivable* object : objects) plist_array_append_item(array, objectItem(*object));
  put(key, array);
}

void* Coder::objectItem(const Archivable& object) {
  // An object that (through its keys) holds itself would never end.
  if (state_->depth >= kMaxDepth) {
    state_->failed = true;
    return nullMarker();
  }
  std::string name = object.className();
  if (name.empty() || hasNul(name)) {
    state_->failed = true;
    return nullMarker();
  }
  Node node(plist_new_dict());
  plist_t keys = plist_new_dict();
  plist_dict_set_item(node.get(), "$class", plist_new_string(name.c_str()));
  plist_dict_set_item(node.get(), "$keys", keys);
  ++state_->depth;
  Coder coder(keys, state_);
  object.encodeWithCoder(coder);
  --state_->depth;
  return node.release();
}

// Coder: decoding

void* Coder::item(std::string_view key) const { return member(keys_, std::string(key).c_str()); }

bool Coder::containsValue(std::string_view key) const { return item(key) != nullptr; }

Value Coder::scalarAt(std::string_view key) const {
  plist_t node = item(key);
  if (!node || isType(node, PLIST_DICT) || isType(node, PLIST_ARRAY)) return nullptr;
  return itemValue(node, 0);
}

std::string Coder::decodeString(std::string_view key) const {
  plist_t node = item(key);
  if (isType(node, PLIST_STRING)) {
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text ? std::string(text, length) : std::string();
  }
  Value value = scalarAt(key);
  return value.is_number() || value.is_boolean() ? stringValue(value) : std::string();
}

std::int64_t Coder::decodeInteger(std::string_view key) const { return integerValue(scalarAt(key)); }

double Coder::decodeDouble(std::string_view key) const { return doubleValue(scalarAt(key)); }

bool Coder::decodeBool(std::string_view key) const { return boolValue(scalarAt(key)); }

Bytes Coder::decodeBytes(std::string_view key) const {
  plist_t node = item(key);
  if (!isType(node, PLIST_DATA)) return {};
  std::uint64_t length = 0;
  const auto* data = reinterpret_cast<const std::uint8_t*>(plist_get_data_ptr(node, &length));
  return data ? Bytes(data, data + length) : Bytes();
}

Value Coder::decodeArray(std::string_view key) const {
  plist_t node = item(key);
  return isType(node, PLIST_ARRAY) ? itemValue(node, 0) : Value::array();
}

Value Coder::decodeDictionary(std::string_view key) const {
  Value value = itemValue(item(key), 0);
  return value.is_object() ? value : Value::object();
}

Value Coder::decodeValue(std::string_view key) const { return itemValue(item(key), 0); }

std::shared_ptr<Archivable> Coder::objectFrom(void* node) const {
  if (!isObjectItem(node) || state_->depth >= kMaxDepth) return nullptr;
  std::uint64_t length = 0;
  const char* name = plist_get_string_ptr(member(node, "$class"), &length);
  if (!name) return nullptr;
  ++state_->depth;
  auto object = KeyedArchiver::build(std::string_view(name, length), Coder(member(node, "$keys"), state_));
  --state_->depth;
  return object;
}

std::shared_ptr<Archivable> Coder::decodeArchivable(std::string_view key) const { return objectFrom(item(key)); }

std::vector<std::shared_ptr<Archivable>> Coder::decodeArchivables(std::string_view key) const {
  std::vector<std::shared_ptr<Archivable>> objects;
  plist_t array = item(key);
  if (!isType(array, PLIST_ARRAY)) return objects;
  plist_array_iter iter = nullptr;
  plist_array_new_iter(array, &iter);
  for (;;) {
    plist_t node = nullptr;
    plist_array_next_item(array, iter, &node);
    if (!node) break;
    if (auto object = objectFrom(node)) objects.push_back(std::move(object));
  }
  std::free(iter);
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
  Node top(plist_new_dict());
  Coder coder(top.get(), &state);
  encodeRoot(coder);
  if (state.failed) {
    logWarning() << "archiving refused: a text or key holds a NUL, a number or date is out of range, or objects nest "
                    "without end";
    return std::nullopt;
  }
  Node file(plist_new_dict());
  plist_dict_set_item(file.get(), "$archiver", plist_new_string(kArchiverName));
  plist_dict_set_item(file.get(), "$version", plist_new_uint(kVersion));
  plist_dict_set_item(file.get(), "$top", top.release());
  char* bin = nullptr;
  std::uint32_t length = 0;
  plist_to_bin(file.get(), &bin, &length);
  if (!bin) return std::nullopt;
  Bytes bytes(reinterpret_cast<const std::uint8_t*>(bin), reinterpret_cast<const std::uint8_t*>(bin) + length);
  plist_to_bin_free(bin);
  return bytes;
}

bool KeyedArchiver::unarchive(std::string_view bytes, const std::string& origin,
                              const std::function<void(const Coder&)>& read) {
  Node file(detail::parsePropertyList(bytes));
  plist_t archiver = member(file.get(), "$archiver");
  plist_t top = member(file.get(), "$top");
  std::uint64_t length = 0;
  const char* name = isType(archiver, PLIST_STRING) ? plist_get_string_ptr(archiver, &length) : nullptr;
  if (!name || std::string_view(name, length) != kArchiverName || !isType(top, PLIST_DICT)) {
    logOnce(LogLevel::Warning, "archive-corrupt:" + origin, "not a readable archive: " + origin);
    return false;
  }
  Coder::State state{origin};
  read(Coder(top, &state));
  return true;
}

std::optional<std::string> KeyedArchiver::readFile(const std::filesystem::path& path) {
  auto bytes = files::read(path);
  if (!bytes) logOnce(LogLevel::Info, "archive-missing:" + path.string(), "no archive at " + path.string());
  return bytes;
}

bool KeyedArchiver::archiveRootObject(const Archivable& root, const std::filesystem::path& path) {
  auto data = archivedDataWithRootObject(root);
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
  unarchive(*bytes, path.string(), [&](const Coder& coder) { object = coder.decodeArchivable(kRootKey); });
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
    if (coder.containsValue(kRootKey) && !isObjectItem(coder.item(kRootKey))) value = coder.decodeValue(kRootKey);
  });
  return value;
}

std::optional<Value> KeyedArchiver::unarchiveValueWithFile(const std::filesystem::path& path) {
  auto bytes = readFile(path);
  if (!bytes) return std::nullopt;
  std::optional<Value> value;
  unarchive(*bytes, path.string(), [&](const Coder& coder) {
    if (coder.containsValue(kRootKey) && !isObjectItem(coder.item(kRootKey))) value = coder.decodeValue(kRootKey);
  });
  return value;
}

}  // namespace base
