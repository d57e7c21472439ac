/*
 * Gathers independent text helpers that share only a few private functions. Regular expressions
 * run through compile, itemsForPattern and groupText, with the single-item forms picking from the
 * full list. Byte limits are applied character by character with byteCount. Folder sizes come
 * either from one recursive walk with an exchangeable size function or from a hand-written
 * recursion. Failures are reported as empty optionals, zeros or empty texts, so each helper's
 * result must be read by its own rule.
 */
#include "Tool/NSStringExtension.h"

#include <sys/stat.h>

#include <unicode/regex.h>
#include <unicode/timezone.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "Tool/Md5.h"
#include "base/Date.h"
#include "base/DateFormatter.h"
#include "base/Log.h"
#include "base/Text.h"
#include "ui/AttributedString.h"
#include "ui/Label.h"
#include "ui/TextMeasure.h"

namespace NSStringExtension {

namespace {

// A character's position is its six-bit value: "A" is 0 and "/" is 63.
constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Converts into no buffer at all, just to have ICU check the bytes. For valid text that ends in
// the overflow status, or in the not-terminated warning when the text is empty; malformed bytes
// give another error and so false.
bool isUtf8(std::string_view bytes) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  return status == U_ZERO_ERROR || status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING;
}

// The byte length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
  // The highest bound is tested first, since a lead byte of a longer sequence also passes the
  // lower tests. 0xE4 gives 3; a continuation byte such as 0x80 gives 1.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The pattern, case-insensitive; null (and a log line) when it does not compile.
std::unique_ptr<icu::RegexPattern> compile(std::string_view text, std::string_view pattern) {
  // ICU calls do nothing when handed a status that already holds a failure, so it must start out
  // as zero error.
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError;
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
      icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
      UREGEX_CASE_INSENSITIVE, parseError, status));
  if (U_FAILURE(status)) {
    base::logError() << "Error for create regular expression:\nString: " << text << "\nPattern " << pattern
                     << "\nError: " << u_errorName(status) << "\n";
    return nullptr;
  }
  return compiled;
}

// The text of one capture group of the matcher's current match; "" for a group that is
// not there or took no part in the match.
std::string groupText(icu::RegexMatcher& matcher, int group) {
  // Group 0 is the whole match and is not included in groupCount(), so an index equal to the count
  // is still valid.
  if (group < 0 || group > matcher.groupCount()) return {};
  UErrorCode status = U_ZERO_ERROR;
  // A start of -1 marks a group that exists in the pattern but took no part in this match.
  if (matcher.start(group, status) < 0 || U_FAILURE(status)) return {};
  std::string utf8;
  matcher.group(group, status).toUTF8String(utf8);
  return U_FAILURE(status) ? std::string() : utf8;
}

// Uses lstat, which reads a symbolic link itself and not its target. The flag lets a caller tell a
// failed read from a size of 0.
std::int64_t ownSize(const std::filesystem::path& path, bool* ok = nullptr) {
  struct stat info {};
  bool read = ::lstat(path.c_str(), &info) == 0;
  if (ok) *ok = read;
  return read ? static_cast<std::int64_t>(info.st_size) : 0;
}

template <typename Size>
std::int64_t sumBelow(const std::filesystem::path& folder, Size size) {
  // The error code keeps the walk from throwing on a folder it cannot read. An error ends the
  // loop, and the sum reached so far is returned. Subfolders are passed to the size function like
  // files, and links to folders are not entered.
  std::error_code ec;
  std::int64_t total = 0;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    total += size(it->path());
  return total;
}

}  // namespace

ui::Rect heightForString(std::string_view text, ui::Size size, const ui::Font& font, int lines) {
  if (text.empty()) return {};
  // The label keeps its settings between calls, so frame, font, text and line count must all be
  // set again before measuring.
  static const std::shared_ptr<ui::Label> measuringLabel = ui::Label::create();
  measuringLabel->setFrame({0, 0, size.width, size.height});
  measuringLabel->setFont(font);
  measuringLabel->setText(std::string(text));
  measuringLabel->setNumberOfLines(lines);
  return measuringLabel->textRectForBounds(measuringLabel->bounds(), lines);
}

double heightForString(std::string_view text, double fontSize, double width) {
  auto box = ui::TextMeasure::boundingRect(std::string(text) + "\n", {width, 0},
                                           ui::UsesLineFragmentOrigin | ui::TruncatesLastVisibleLine,
                                           ui::Font::systemFont(fontSize));
  return box.height();
}

base::Value objectFromJSONString(std::string_view text) {
  auto value = base::parseJson(text);
  // A discarded parse result becomes an ordinary null, so bad input and the valid text "null" look
  // the same to the caller.
  return value.is_discarded() ? base::Value() : value;
}

std::string stringDecodingByMD5(std::string_view text) { return Md5::getMd5_32Bit_String(text); }

std::string md5DecodingString(std::string_view text) { return stringDecodingByMD5(text); }

// Takes the middle half of the 32 digits, leaving out eight at either end.
std::string md5StringFor16(std::string_view text) { return stringDecodingByMD5(text).substr(8, 16); }

std::string base64Encode(std::string_view bytes) { return base::text::base64Encode(bytes); }

std::optional<std::string> base64Decode(std::string_view text) {
  std::string bytes;
  // Collects six bits per character and writes a byte once eight are waiting. For "TWFu", T = 19
  // and W = 22 give 19 * 64 + 22 = 1238 with 12 bits; 1238 >> 4 = 77 is "M", and 4 bits wait for
  // the next character. Older bits shifted out of the top were already written, and fewer than
  // eight left at the end are dropped.
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    auto index = kBase64Alphabet.find(c);
    if (index == std::string_view::npos) continue;
    bits = (bits << 6) | static_cast<std::uint32_t>(index);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  // The result is meant as text, so decoded bytes that are not valid UTF-8 are refused as a whole.
  if (!isUtf8(bytes)) return std::nullopt;
  return bytes;
}

std::string trim(std::string_view text) { return base::text::keyText(text); }

std::optional<std::string> trimString(std::string_view text) {
  auto trimmed = trim(text);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

bool contains(std::string_view text, std::string_view part) {
  // A search for an empty text succeeds at position 0, so that case is excluded first.
  return !part.empty() && text.find(part) != std::string_view::npos;
}

std::size_t byteCount(std::string_view text) { return base::text::gb18030ByteCount(text); }

std::optional<std::string> substringWithMaxByteCount(std::string_view text, std::size_t maxByteCount) {
  // Whole characters only: a cut never splits one.
  std::size_t end = 0;
  std::size_t bytes = 0;
  while (end < text.size()) {
    // The minimum keeps a sequence cut off at the end of the text from reaching past it.
    auto length = std::min(sequenceLength(static_cast<unsigned char>(text[end])), text.size() - end);
    auto size = byteCount(text.substr(end, length));
    // Tests before adding, so the limit may be met but not passed. With a limit of 5, "a中文b"
    // counts 1, 3, 5 and stops before "b", giving "a中文".
    if (bytes + size > maxByteCount) break;
    bytes += size;
    end += length;
  }
  if (end == 0) return std::nullopt;
  return std::string(text.substr(0, end));
}

std::optional<std::vector<std::string>> itemsForPattern(std::string_view text, std::string_view pattern,
                                                        int captureGroupIndex) {
  auto compiled = compile(text, pattern);
  if (!compiled) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  // The matcher refers to this string instead of copying it, so the string needs a name and must
  // outlive the matcher.
  auto subject = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(subject, status));
  // Each match adds one entry, even "" for an absent group, so positions in the list correspond to
  // matches.
  std::vector<std::string> items;
  if (U_FAILURE(status)) return items;
  while (matcher->find(status) && U_SUCCESS(status)) items.push_back(groupText(*matcher, captureGroupIndex));
  return items;
}

// Collects all matches and returns the first. An empty text can mean no match or a group that
// matched nothing; only a pattern that does not compile gives no value.
std::optional<std::string> itemForPattern(std::string_view text, std::string_view pattern, int captureGroupIndex) {
  auto items = itemsForPattern(text, pattern, captureGroupIndex);
  if (!items) return std::nullopt;
  return items->empty() ? std::string() : items->front();
}

std::optional<std::string> itemForPatter(std::string_view text, std::string_view pattern) {
  // Group 0 stands for the whole match.
  return itemForPattern(text, pattern, 0);
}

double timeIntervalFromString(std::string_view text, const std::string& dateFormat) {
  base::DateFormatter formatter(dateFormat);
  auto date = formatter.dateFromString(text);
  // A result of 0 can also be a correctly read date, the start of 1970 in GMT.
  return date ? date->timeIntervalSince1970() : 0;
}

double localTimeIntervalFromString(std::string_view text, const std::string& dateFormat) {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
  int32_t rawOffset = 0, dstOffset = 0;
  UErrorCode status = U_ZERO_ERROR;
  // ICU takes and returns milliseconds, and false says the given time is GMT. Offsets of 28800000
  // and 0 become 28800 seconds.
  zone->getOffset(base::Date::now().timeIntervalSince1970() * 1000.0, false, rawOffset, dstOffset, status);
  double offset = U_SUCCESS(status) ? (rawOffset + dstOffset) / 1000.0 : 0;
  return timeIntervalFromString(text, dateFormat) + offset;
}

std::int64_t fileSizeAtPath1(const std::filesystem::path& path) {
  std::error_code ec;
  // This test follows symbolic links while ownSize does not, so a link whose target is gone gives
  // 0 here but its own size in fileSizeAtPath2.
  if (!std::filesystem::exists(path, ec)) return 0;
  return ownSize(path);
}

std::int64_t fileSizeAtPath2(const std::filesystem::path& path) { return ownSize(path); }

std::int64_t folderSizeAtPath1(const std::filesystem::path& folder) {
  return sumBelow(folder, [](const std::filesystem::path& path) {
    auto first = fileSizeAtPath1(path);
    auto second = fileSizeAtPath2(path);
    // The two ways of measuring are compared for every path and differences are logged; the total
    // uses the first.
    if (first != second) base::logInfo() << path.string() << ", " << first << ", " << second;
    return first;
  });
}

std::int64_t folderSizeAtPath2(const std::filesystem::path& folder) { return sumBelow(folder, fileSizeAtPath2); }

std::int64_t folderSizeAtPath3(const std::filesystem::path& folder) { return _folderSizeAtPath(folder.c_str()); }

// Adds up the entries, not the starting folder itself. A file of 100 bytes beside a subfolder of
// size 4096 that holds a 50-byte file gives 100 + 4096 + 50 = 4246. A folder that cannot be opened
// gives 0.
std::int64_t _folderSizeAtPath(const char* folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  if (ec) return 0;
  std::int64_t total = 0;
  for (; it != end; it.increment(ec)) {
    // Does not follow links, so a link to a folder counts as a link and cannot lead the recursion
    // in a circle.
    auto status = it->symlink_status(ec);
    if (ec) break;
    if (std::filesystem::is_directory(status)) {
      total += ownSize(it->path()) + _folderSizeAtPath(it->path().c_str());
    } else if (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status)) {
      total += ownSize(it->path());
    }
  }
  return total;
}

std::string tokenString(std::string_view description) {
  std::string token;
  // Drops just these three characters: "<a1b2 c3d4>" becomes "a1b2c3d4".
  for (char c : description)
    if (c != '<' && c != '>' && c != ' ') token += c;
  return token;
}

void wordChange(ui::Label& label, const std::string& text, std::size_t, std::size_t length, const ui::Color&,
                const ui::Color& highlightColor) {
  // The label ends up showing this text, so callers pass the complete text and not just the part
  // to be coloured.
  ui::AttributedString attributed(text);
  attributed.addForegroundColor(0, length, highlightColor);
  label.setAttributedText(std::move(attributed));
}

}  // namespace NSStringExtension
