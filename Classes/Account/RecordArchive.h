#pragma once
// How the account's records reach their files: each record is one keyed archive in the
// documents folder, read anew on every get. Records that list their fields for the
// key-value mapper archive the same fields under the same keys, so the list is written once.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "base/CheckedNumber.h"
#include "base/Files.h"
#include "base/ReadLimits.h"
#include "base/KeyValue.h"
#include "base/KeyedArchiver.h"
#include "base/Paths.h"

namespace RecordArchive {

inline std::filesystem::path documentPath(std::string_view fileName) {
  return base::paths::documents() / std::string(fileName);
}

// The stored record, or an empty one when the file is missing, unreadable or holds another class.
template <base::ArchivableClass T>
T load(const std::filesystem::path& path) {
  auto stored = base::KeyedArchiver::unarchiveObjectWithFile<T>(path);
  return stored ? *stored : T{};
}

// Replaces the file with the record; false (and the old file kept) when it cannot be written. A
// record the file holds already is not written again: every start renews the session's records,
// and a start ended at any write must leave them as they were.
inline bool save(const base::Archivable& record, const std::filesystem::path& path) {
  const auto data = base::KeyedArchiver::archivedDataWithRootObject(record);
  if (!data) return false;
  const std::string bytes(data->begin(), data->end());
  if (const auto stored = base::files::read(path, base::files::SizeCap::Record); stored && *stored == bytes) return true;
  return base::files::writeAtomically(path, bytes);
}

namespace detail {
inline void encodeField(base::Coder& coder, std::string_view key, const std::string& value) { coder.encode(key, value); }
inline void encodeField(base::Coder& coder, std::string_view key, int value) { coder.encode(key, value); }
inline void encodeField(base::Coder& coder, std::string_view key, double value) { coder.encode(key, value); }
// An empty dictionary field stays out of the archive, as a missing one would.
inline void encodeField(base::Coder& coder, std::string_view key, const base::Value& value) {
  if (!value.is_null()) coder.encode(key, value);
}

inline void decodeField(const base::Coder& coder, std::string_view key, std::string& value) {
  value = coder.decodeString(key);
}
inline void decodeField(const base::Coder& coder, std::string_view key, int& value) {
  // A number the archive holds beyond an int is none, which a missing key reads as.
  value = base::checkedNumber<int>(coder.decodeInteger(key)).value_or(0);
}
inline void decodeField(const base::Coder& coder, std::string_view key, double& value) {
  value = coder.decodeDouble(key);
}
inline void decodeField(const base::Coder& coder, std::string_view key, base::Value& value) {
  value = coder.decodeValue(key);
}
}  // namespace detail

// Archives every mapped field under its key, except `omitted` (a field kept elsewhere).
template <base::kv::Model T>
void encodeFields(const T& record, base::Coder& coder, std::string_view omitted = {}) {
  std::apply(
      [&](const auto&... field) {
        ((field.key == omitted ? void() : detail::encodeField(coder, field.key, record.*(field.member))), ...);
      },
      T::fields());
}

template <base::kv::Model T>
void decodeFields(T& record, const base::Coder& coder) {
  std::apply([&](const auto&... field) { (detail::decodeField(coder, field.key, record.*(field.member)), ...); },
             T::fields());
}

}  // namespace RecordArchive
