/*
 * Maps a plain name to a file in the documents folder and leaves the reading and writing to the
 * keyed archiver. Both directions pass through documentsFile, so a name refused when saving is
 * refused when loading too.
 */
#include "Tool/SaveImageTool.h"

#include <filesystem>
#include <optional>

#include "base/Log.h"
#include "base/Paths.h"

namespace {
// A name is kept inside the documents folder: no folders, no "." or "..".
std::optional<std::filesystem::path> documentsFile(const std::string& fileName) {
  // Joining a path that starts with "/" would replace the folder altogether, and system file calls
  // end a name at its first NUL.
  if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos ||
      fileName.find('\0') != std::string::npos) {
    base::logError() << "saved objects: refused the file name \"" << fileName << "\"";
    return std::nullopt;
  }
  return base::paths::documents() / fileName;
}
}  // namespace

bool SaveImageTool::saveImage(const base::Archivable& object, const std::string& fileName) {
  auto path = documentsFile(fileName);
  return path && base::KeyedArchiver::archiveRootObject(object, *path);
}

std::shared_ptr<base::Archivable> SaveImageTool::filePathWithFileName(const std::string& fileName) {
  auto path = documentsFile(fileName);
  return path ? base::KeyedArchiver::unarchiveObjectWithFile(*path) : nullptr;
}
