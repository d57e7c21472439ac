/*
 * Carries a record between three forms: the headers of a response, the fields in memory, and the
 * JSON text stored beside the download. Parsing is all or nothing, so one malformed field voids
 * the whole record. The check for a whole file trusts neither the record nor the file's size alone
 * but hashes the file again.
 */
#include "net/ResumeRecord.h"

#include <algorithm>

#include "base/FileNames.h"
#include "base/Files.h"
#include "base/Value.h"
#include "net/Digest.h"
#include "net/Sha256.h"

namespace net {

namespace {

constexpr std::size_t kMaxValidator = 1024;
// A record is a few dozen bytes; a file much larger is none.
constexpr std::size_t kMaxRecord = 4096;

// The cast to unsigned matters: where char is signed, bytes from 0x80 up would compare as negative
// and be refused as control characters. Tab is the one control character let through.
bool fitsAHeader(std::string_view value) {
  return value.size() <= kMaxValidator && std::none_of(value.begin(), value.end(), [](char c) {
           const auto byte = static_cast<unsigned char>(c);
           return (byte < 0x20 && c != '\t') || byte == 0x7f;
         });
}

}  // namespace

ResumeRecord ResumeRecord::of(const Response& response) {
  ResumeRecord record;
  record.validator = response.header("ETag");
  // A weak tag says two files are alike, not that their bytes are: no range may be asked on it.
  if (record.validator.starts_with("W/")) record.validator.clear();
  // Reached both when there was no ETag and when a weak one was just cleared, so this must follow
  // the weak-tag test.
  if (record.validator.empty()) record.validator = response.header("Last-Modified");
  // Tested after the choice is made: an ETag that does not fit leaves no validator, with no second
  // try at Last-Modified.
  if (!fitsAHeader(record.validator)) record.validator.clear();
  // The test keeps the -1 of an unannounced length from becoming a huge unsigned total; an
  // announced 0 is kept as a total.
  if (response.expectedLength >= 0) record.total = static_cast<std::uint64_t>(response.expectedLength);
  return record;
}

std::string ResumeRecord::text() const {
  base::Value value = base::Value::object();
  // Absent fields are left out, not written as null, because parse refuses a null validator or
  // total.
  if (!validator.empty()) value["validator"] = validator;
  if (total) value["total"] = *total;
  if (kept > 0) {
    value["kept"] = kept;
    value["digest"] = digest;
  }
  return value.dump();
}

std::optional<ResumeRecord> ResumeRecord::parse(std::string_view text) {
  const base::Value value = base::parseJson(text);
  if (!value.is_object()) return std::nullopt;
  ResumeRecord record;
  if (value.contains("validator")) {
    const auto& validator = value["validator"];
    if (!validator.is_string() || !fitsAHeader(validator.get_ref<const std::string&>())) return std::nullopt;
    record.validator = validator.get<std::string>();
  }
  if (value.contains("total")) {
    const auto& total = value["total"];
    // Refuses negative and fractional numbers as well as other types, so -5 or 1.5 voids the
    // record.
    if (!total.is_number_unsigned()) return std::nullopt;
    record.total = total.get<std::uint64_t>();
  }
  if (value.contains("kept") || value.contains("digest")) {
    if (!value.contains("kept") || !value.contains("digest")) return std::nullopt;
    const auto& kept = value["kept"];
    const auto& digest = value["digest"];
    if (!kept.is_number_unsigned() || kept.get<std::uint64_t>() == 0 || !digest.is_string() ||
        !isSha256Hex(digest.get_ref<const std::string&>()))
      return std::nullopt;
    record.kept = kept.get<std::uint64_t>();
    record.digest = digest.get<std::string>();
  }
  return record;
}

std::filesystem::path ResumeRecord::pathOf(const std::filesystem::path& file) {
  // Beside a file whose name is near the longest there is, the record's name is fitted.
  return file.parent_path() / base::files::fittedName("." + file.filename().string() + ".resume");
}

std::optional<ResumeRecord> ResumeRecord::read(const std::filesystem::path& file) {
  // Asking for one byte over the limit tells a file of exactly 4096 bytes, which is parsed, from a
  // longer one, which is refused.
  const auto bytes = base::files::read(pathOf(file), kMaxRecord + 1);
  if (!bytes || bytes->size() > kMaxRecord) return std::nullopt;
  return parse(*bytes);
}

bool ResumeRecord::write(const std::filesystem::path& file, base::files::Outlasts outlasts) const {
  return base::files::writeAtomically(pathOf(file), text(), base::files::kPrivateFile, outlasts);
}

bool ResumeRecord::remove(const std::filesystem::path& file) { return base::files::removeFileInHome(pathOf(file)); }

bool ResumeRecord::vouchesWhole(const std::filesystem::path& file) {
  const auto record = read(file);
  // A record without a total fails here too, since an empty optional never equals a number. With
  // 500 bytes kept of a total of 800, the answer is false before any of the file is hashed.
  if (!record || record->kept == 0 || record->total != record->kept || base::files::size(file) != record->kept)
    return false;
  Sha256 bytes;
  return bytes.addFile(file, 0, record->kept) && bytes.hex() == record->digest;
}

}  // namespace net
