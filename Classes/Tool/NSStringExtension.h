#pragma once
// Text helpers shared by the screens: measuring text for cell heights, JSON, MD5 and
// Base64, trimming, GB 18030 byte counts, regular-expression captures, date texts as
// time stamps, file and folder sizes, and a label's highlighted prefix.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Geometry.h"

namespace ui {
class Label;
}

namespace NSStringExtension {

// The box a label gives the text within `size`, showing at most `lines` (0: no limit);
// negative sides read 0, and an empty text measures as the zero rectangle. Main thread
// only: one label, made on the first call, does the measuring.
ui::Rect heightForString(std::string_view text, ui::Size size, const ui::Font& font, int lines = 0);
// The height of the text and a line end in the system font of `fontSize` within `width`.
double heightForString(std::string_view text, double fontSize, double width);

// The text parsed as JSON; null when it is none.
base::Value objectFromJSONString(std::string_view text);

// The lower-case 32-digit MD5 of the text's bytes.
std::string stringDecodingByMD5(std::string_view text);
std::string md5DecodingString(std::string_view text);
// Characters 8 to 23 of that MD5.
std::string md5StringFor16(std::string_view text);

// Standard Base64, padded with "=".
std::string base64Encode(std::string_view bytes);
// Characters outside the alphabet are skipped and "=" ends the input; nothing when the
// bytes are no UTF-8 text.
std::optional<std::string> base64Decode(std::string_view text);

// The key rule (base::text::keyText): without the blank characters at either end, its full-width
// digits, letters and signs folded to ASCII. What a form checks, compares, keeps or sends of a
// value that is a key (a phone, a code, a name, a number), so "１３９" typed in full width is
// "139"; never of a password, whose every character may be meant, nor of a free text (a comment,
// a post), which goes as typed.
std::string trim(std::string_view text);
// The same, but nothing when that leaves no text.
std::optional<std::string> trimString(std::string_view text);
// Whether `part` occurs in the text; never for an empty `part`.
bool contains(std::string_view text, std::string_view part);

// Bytes in GB 18030: two for a Chinese character, one for ASCII.
std::size_t byteCount(std::string_view text);
// The longest leading part whose byteCount() is at most `maxByteCount`; nothing when that is empty.
std::optional<std::string> substringWithMaxByteCount(std::string_view text, std::size_t maxByteCount);

// The given capture group of every match, case-insensitive; nothing (and a log line) for a
// pattern that does not compile.
std::optional<std::vector<std::string>> itemsForPattern(std::string_view text, std::string_view pattern,
                                                        int captureGroupIndex = 0);
// The given group of the first match, "" without a match; nothing for a bad pattern.
std::optional<std::string> itemForPattern(std::string_view text, std::string_view pattern, int captureGroupIndex);
std::optional<std::string> itemForPatter(std::string_view text, std::string_view pattern);

// The date text read with the pattern in the device's time zone, as seconds since 1970; 0
// when it does not parse. The local form adds the time zone's offset from GMT.
double timeIntervalFromString(std::string_view text, const std::string& dateFormat);
double localTimeIntervalFromString(std::string_view text, const std::string& dateFormat);

// A file's size; 0 when there is no file.
std::int64_t fileSizeAtPath1(const std::filesystem::path& path);
// The size the file system gives the path itself (a symbolic link counts its own); 0 on error.
std::int64_t fileSizeAtPath2(const std::filesystem::path& path);
// The sizes of every path below the folder, by fileSizeAtPath1() or fileSizeAtPath2().
std::int64_t folderSizeAtPath1(const std::filesystem::path& folder);
std::int64_t folderSizeAtPath2(const std::filesystem::path& folder);
// Files and links by their own size, folders by their own size and their contents'.
std::int64_t folderSizeAtPath3(const std::filesystem::path& folder);
std::int64_t _folderSizeAtPath(const char* folder);

// A description without "<", ">" and blanks (a device token as plain hexadecimal).
std::string tokenString(std::string_view description);
// The label shows the text with its first `length` characters in `highlightColor`.
void wordChange(ui::Label& label, const std::string& text, std::size_t location, std::size_t length,
                const ui::Color& normalColor, const ui::Color& highlightColor);

}  // namespace NSStringExtension
