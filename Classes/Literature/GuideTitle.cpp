#include "Literature/GuideTitle.h"

#include "base/FileNames.h"
#include "base/Files.h"
#include "base/Text.h"

namespace GuideTitle {

namespace {

// A title is a line of a list; a file much larger is none.
constexpr std::size_t kMaxTitle = 4096;

}  // namespace

std::filesystem::path pathOf(const std::filesystem::path& file) {
  // Beside a file whose name is near the longest there is, the title's name is fitted.
  return file.parent_path() / base::files::fittedName("." + file.filename().string() + ".title");
}

bool keep(const std::filesystem::path& file, const std::string& title) {
  if (base::text::isBlank(title) || title.size() > kMaxTitle || !base::text::isUtf8(title)) return true;
  if (read(file) == title) return true;
  return base::files::writeAtomically(pathOf(file), title);
}

std::optional<std::string> read(const std::filesystem::path& file) {
  auto bytes = base::files::read(pathOf(file), kMaxTitle + 1);
  if (!bytes || bytes->size() > kMaxTitle || !base::text::isUtf8(*bytes) || base::text::isBlank(*bytes))
    return std::nullopt;
  return bytes;
}

bool remove(const std::filesystem::path& file) { return base::files::removeFileInHome(pathOf(file)); }

}  // namespace GuideTitle
