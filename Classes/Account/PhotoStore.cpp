/*
 * Turns a store's suffix into the signed-in doctor's archive path and builds saving and removing
 * on it: without a path both return false and change nothing. The list functions work in pairs,
 * one writing an archive value and the other reading it back, as PhotoStu does for its pictures
 * and addresses.
 */
#include "Account/PhotoStore.h"

#include "Account/DoctorInfo.h"
#include "base/FileNames.h"
#include "base/Files.h"
#include "base/Log.h"

namespace PhotoStore {

std::optional<std::filesystem::path> file(std::string_view suffix) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  // The suffix follows the pid, so only a separator or a NUL could lead elsewhere.
  if (pid.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
    base::logOnce(base::LogLevel::Warning, "photo-store-pid:" + pid, "no picture store for a pid that is no file name");
    return std::nullopt;
  }
  return RecordArchive::documentPath(base::files::fittedName(pid + std::string(suffix)));
}

bool save(const base::Archivable& record, std::string_view suffix) {
  auto path = file(suffix);
  return path && RecordArchive::save(record, *path);
}

bool remove(std::string_view suffix) {
  auto path = file(suffix);
  // The existence check makes a missing file count as false, whatever the removal itself would
  // answer for one.
  return path && base::files::exists(*path) && base::files::remove(*path);
}

base::Value pictureList(const std::vector<base::Bytes>& pictures) {
  base::Value list = base::Value::array();
  for (const auto& picture : pictures) list.push_back(base::dataValue(picture));
  return list;
}

// A value that is no array gives an empty list. Items of another kind are dropped and later ones
// move up: data, text, data comes back as two pictures.
std::vector<base::Bytes> pictures(const base::Value& list) {
  std::vector<base::Bytes> result;
  if (!list.is_array()) return result;
  for (const auto& item : list)
    if (base::isData(item)) result.emplace_back(item.get_binary().begin(), item.get_binary().end());
  return result;
}

base::Value textList(const std::vector<std::string>& texts) {
  base::Value list = base::Value::array();
  for (const auto& text : texts) list.push_back(text);
  return list;
}

std::vector<std::string> texts(const base::Value& list) {
  std::vector<std::string> result;
  if (!list.is_array()) return result;
  for (const auto& item : list)
    if (item.is_string()) result.push_back(item.get<std::string>());
  return result;
}

}  // namespace PhotoStore
