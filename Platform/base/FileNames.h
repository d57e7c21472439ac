#pragma once
// File names made from outside text (a peer's attachment, a server's document) fit what the
// file system takes: NAME_MAX bytes, escapes counted.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace base::files {

// The most bytes one name of a path may hold (NAME_MAX on Linux's file systems).
inline constexpr std::size_t kLongestName = 255;

// `name`, escaped already as its maker escapes (bytes as "%XX" or as they are), fitted into
// `limit` bytes: itself when it fits; else its beginning, cut before a character (an escape
// counts as the byte it stands for, so no UTF-8 character is split, escaped or not), then "~"
// and the first 16 hex digits of the SHA-256 of the whole name, then its extension (the last
// "." and what follows, when that is short), so that two long names that begin alike stay
// apart and keep their kind. A maker that escapes "~" never makes a short name that looks cut.
std::string fittedName(std::string_view name, std::size_t limit = kLongestName);

// The name of the temporary a pending file (Files.h) is written to before it takes `name`:
// "NAME.tmp.PID.N", the process's number and the process's count of them, NAME fitted so that
// the whole fits and its suffix stays whole, so a later start tells every temporary by its name.
std::string temporaryName(std::string_view name, long pid, unsigned number);
// What the temporary `name` stands for: NAME of "NAME.tmp.PID.N" (fitted when it was long);
// nothing for a name that is no temporary.
std::optional<std::string> temporaryStem(std::string_view name);

}  // namespace base::files
