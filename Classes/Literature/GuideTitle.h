#pragma once
// The title of a guide's PDF, kept beside the file (".NAME.title") with its download's record,
// before the file's first byte, as its resume record is: a record lost later (its store set
// aside as damaged, a write the storage refused after the file was whole) is made again at the
// next start under the guide's title, never under the file's name.

#include <filesystem>
#include <optional>
#include <string>

namespace GuideTitle {

// Where the title of `file` is kept.
std::filesystem::path pathOf(const std::filesystem::path& file);
// Keeps `title` for `file`: false only when its write failed (errno says why). A title kept
// already is not written again; a blank one, or one beyond what a title takes, keeps nothing.
bool keep(const std::filesystem::path& file, const std::string& title);
// The title kept for `file`: nothing when none is, or what lies there is no title (blank, not
// UTF-8, beyond what a title takes).
std::optional<std::string> read(const std::filesystem::path& file);
// Removes the title kept for `file`; whether none is left.
bool remove(const std::filesystem::path& file);

}  // namespace GuideTitle
