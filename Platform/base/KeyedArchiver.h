#pragma once
// Keyed archives: records, photo stores and whole replies kept as files or as data in
// the user defaults. An archive is a binary property list holding a tree of
// dictionaries; each archived object carries its class name and its keys, so
// unarchiving builds the class it names through the registry of archivable classes.

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/PropertyList.h"
#include "base/Value.h"

namespace base {

class Coder;

// An object that can be archived. A class also declares
//   static constexpr std::string_view kClassName = "DoctorInfo";
//   static std::shared_ptr<DoctorInfo> initWithCoder(const base::Coder&);
// and returns kClassName from className(), so that decoding can build it by name.
class Archivable {
 public:
  virtual ~Archivable() = default;
  virtual std::string className() const = 0;
  virtual void encodeWithCoder(Coder& coder) const = 0;
};

template <class T>
concept ArchivableClass = std::derived_from<T, Archivable> && requires(const Coder& coder) {
  { T::kClassName } -> std::convertible_to<std::string_view>;
  { T::initWithCoder(coder) } -> std::convertible_to<std::shared_ptr<T>>;
};

// The keys of one archived object: encode() while archiving, decode...() while
// unarchiving. Decoding never fails: a missing or differently typed key reads as
// empty, 0, false or null, leniently as the phone's reading of numbers and texts.
class Coder {
 public:
  void encode(std::string_view key, bool value);
  // Integers are kept in signed 64 bits.
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  void encode(std::string_view key, T value) {
    encodeInteger(key, static_cast<std::int64_t>(value));
  }
  template <std::floating_point T>
  void encode(std::string_view key, T value) {
    encodeDouble(key, static_cast<double>(value));
  }
  void encode(std::string_view key, const char* value);
  void encode(std::string_view key, std::string_view value);
  void encode(std::string_view key, const std::string& value);
  void encode(std::string_view key, const Bytes& value);
  // Any Value tree; nulls inside it survive and read back as null.
  void encode(std::string_view key, const Value& value);
  void encode(std::string_view key, const Archivable& object);
  // A null object leaves the key out.
  template <std::derived_from<Archivable> T>
  void encode(std::string_view key, const std::shared_ptr<T>& object) {
    if (object) encode(key, static_cast<const Archivable&>(*object));
  }
  // A list of objects; null entries are left out.
  template <std::derived_from<Archivable> T>
  void encode(std::string_view key, const std::vector<std::shared_ptr<T>>& objects);

  bool containsValue(std::string_view key) const;
  std::string decodeString(std::string_view key) const;
  std::int64_t decodeInteger(std::string_view key) const;
  double decodeDouble(std::string_view key) const;
  bool decodeBool(std::string_view key) const;
  Bytes decodeBytes(std::string_view key) const;
  // An empty array or object when the key holds none.
  Value decodeArray(std::string_view key) const;
  Value decodeDictionary(std::string_view key) const;
  // Null when missing.
  Value decodeValue(std::string_view key) const;
  // Null when missing, of an unknown class, or not a T.
  template <std::derived_from<Archivable> T>
  std::shared_ptr<T> decodeObject(std::string_view key) const;
  // The objects of a list that are T; empty when the key holds no list.
  template <std::derived_from<Archivable> T>
  std::vector<std::shared_ptr<T>> decodeObjects(std::string_view key) const;

 private:
  friend class KeyedArchiver;
  struct State;
  Coder(Value* keys, State* state) : keys_(keys), readKeys_(keys), state_(state) {}
  Coder(const Value* keys, State* state) : readKeys_(keys), state_(state) {}

  void encodeInteger(std::string_view key, std::int64_t value);
  void encodeDouble(std::string_view key, double value);
  void encodeObjectList(std::string_view key, const std::vector<const Archivable*>& objects);
  std::shared_ptr<Archivable> decodeArchivable(std::string_view key) const;
  std::vector<std::shared_ptr<Archivable>> decodeArchivables(std::string_view key) const;
  Value objectItem(const Archivable& object);
  std::shared_ptr<Archivable> objectFrom(const Value* item) const;
  Value scalarAt(std::string_view key) const;
  void put(std::string_view key, Value item);
  const Value* item(std::string_view key) const;

  Value* keys_ = nullptr;              // the object's dictionary of keys, while archiving
  const Value* readKeys_ = nullptr;    // the same, or the archived one while unarchiving
  State* state_;                       // shared by every coder of one archiving or unarchiving
};

class KeyedArchiver {
 public:
  using Factory = std::shared_ptr<Archivable> (*)(const Coder&);

  // Makes a class known by name. Decoding a T through the templates below registers
  // T itself; a subclass that is decoded as its base must be registered beforehand.
  static void registerClass(std::string_view className, Factory factory);
  template <ArchivableClass T>
  static void registerClass();

  // The root is an archivable object or a Value tree (nulls allowed). Writing is
  // atomic; false (and the old file kept) when the file cannot be written.
  static bool archiveRootObject(const Archivable& root, const std::filesystem::path& path);
  static bool archiveRootObject(const Value& root, const std::filesystem::path& path);
  static std::optional<Bytes> archivedDataWithRootObject(const Archivable& root);
  static std::optional<Bytes> archivedDataWithRootObject(const Value& root);

  // Nothing for a missing, truncated or foreign archive, an unknown class or a root
  // of another kind; logged once per file. A file that stands but is no archive (cut short,
  // damaged, beyond what a record file may be, no longer readable) is never written over: it
  // goes aside in its folder (files::setAsideUnreadable) as it is found.
  static std::shared_ptr<Archivable> unarchiveObjectWithFile(const std::filesystem::path& path);
  static std::shared_ptr<Archivable> unarchiveObjectWithData(const Bytes& data);
  template <std::derived_from<Archivable> T>
  static std::shared_ptr<T> unarchiveObjectWithFile(const std::filesystem::path& path);
  template <std::derived_from<Archivable> T>
  static std::shared_ptr<T> unarchiveObjectWithData(const Bytes& data);
  static std::optional<Value> unarchiveValueWithFile(const std::filesystem::path& path);
  static std::optional<Value> unarchiveValueWithData(const Bytes& data);

 private:
  friend class Coder;
  static std::shared_ptr<Archivable> build(std::string_view className, const Coder& coder);
  static std::optional<Bytes> archive(const std::function<void(Coder&)>& encodeRoot);
  // Opens an archive and hands `read` the coder of its top level; false when the bytes are no archive of ours.
  static bool unarchive(std::string_view bytes, const std::string& origin, const std::function<void(const Coder&)>& read);
  static std::optional<std::string> readFile(const std::filesystem::path& path);
};

template <ArchivableClass T>
void KeyedArchiver::registerClass() {
  static const bool registered = [] {
    registerClass(T::kClassName, [](const Coder& coder) -> std::shared_ptr<Archivable> { return T::initWithCoder(coder); });
    return true;
  }();
  (void)registered;
}

template <std::derived_from<Archivable> T>
void Coder::encode(std::string_view key, const std::vector<std::shared_ptr<T>>& objects) {
  std::vector<const Archivable*> list;
  list.reserve(objects.size());
  for (const auto& object : objects)
    if (object) list.push_back(object.get());
  encodeObjectList(key, list);
}

template <std::derived_from<Archivable> T>
std::shared_ptr<T> Coder::decodeObject(std::string_view key) const {
  if constexpr (ArchivableClass<T>) KeyedArchiver::registerClass<T>();
  return std::dynamic_pointer_cast<T>(decodeArchivable(key));
}

template <std::derived_from<Archivable> T>
std::vector<std::shared_ptr<T>> Coder::decodeObjects(std::string_view key) const {
  if constexpr (ArchivableClass<T>) KeyedArchiver::registerClass<T>();
  std::vector<std::shared_ptr<T>> objects;
  for (auto& object : decodeArchivables(key))
    if (auto typed = std::dynamic_pointer_cast<T>(std::move(object))) objects.push_back(std::move(typed));
  return objects;
}

template <std::derived_from<Archivable> T>
std::shared_ptr<T> KeyedArchiver::unarchiveObjectWithFile(const std::filesystem::path& path) {
  if constexpr (ArchivableClass<T>) registerClass<T>();
  return std::dynamic_pointer_cast<T>(unarchiveObjectWithFile(path));
}

template <std::derived_from<Archivable> T>
std::shared_ptr<T> KeyedArchiver::unarchiveObjectWithData(const Bytes& data) {
  if constexpr (ArchivableClass<T>) registerClass<T>();
  return std::dynamic_pointer_cast<T>(unarchiveObjectWithData(data));
}

}  // namespace base
