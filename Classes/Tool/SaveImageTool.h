#pragma once
// Keeps one archivable object in a keyed archive in the documents folder, under a plain
// file name, and reads it back.

#include <memory>
#include <string>

#include "base/KeyedArchiver.h"

class SaveImageTool {
 public:
  // Whether the object was written; false too for a name that is not a plain file name.
  static bool saveImage(const base::Archivable& object, const std::string& fileName);
  // The object stored under the file name; null when there is none or it cannot be read.
  static std::shared_ptr<base::Archivable> filePathWithFileName(const std::string& fileName);
  template <std::derived_from<base::Archivable> T>
  static std::shared_ptr<T> filePathWithFileName(const std::string& fileName) {
    if constexpr (base::ArchivableClass<T>) base::KeyedArchiver::registerClass<T>();
    return std::dynamic_pointer_cast<T>(filePathWithFileName(fileName));
  }
};
