#pragma once
// What the per-doctor picture stores share: each is one keyed archive in the documents
// folder named by the signed-in doctor's pid followed by the store's suffix, worked out
// anew at every call, and pictures are kept as lists of JPEG bytes beside lists of the
// addresses their upload returned.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Account/RecordArchive.h"
#include "base/KeyedArchiver.h"
#include "base/PropertyList.h"
#include "base/Value.h"

namespace PhotoStore {

// The current doctor's file of a store; nothing when the pid would not make a plain
// file name in the documents folder (it comes from the server).
std::optional<std::filesystem::path> file(std::string_view suffix);

// The store of the current doctor, or an empty one.
template <base::ArchivableClass T>
T load(std::string_view suffix) {
  auto path = file(suffix);
  return path ? RecordArchive::load<T>(*path) : T{};
}
bool save(const base::Archivable& record, std::string_view suffix);
// False when there was no file (or no file name).
bool remove(std::string_view suffix);

// Lists as archive values: pictures as data, addresses as texts.
base::Value pictureList(const std::vector<base::Bytes>& pictures);
std::vector<base::Bytes> pictures(const base::Value& list);
base::Value textList(const std::vector<std::string>& texts);
std::vector<std::string> texts(const base::Value& list);

}  // namespace PhotoStore
