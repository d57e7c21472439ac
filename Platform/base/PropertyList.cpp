/*
 * Turns property lists into Values and back, for files and for bytes in memory. Writing first
 * walks the whole tree for anything without a property-list form, then encodes it in full, and
 * only then touches the file. Reading loads the bytes, picks the binary or XML parser by their
 * prefix, and checks the root's kind last. Dates travel between these steps as 8-byte binaries
 * with a subtype of their own, so isDate must hold before their bytes are decoded.
 */
#include "base/PropertyList.h"

#include <bit>
#include <cmath>

#include "base/Files.h"
#include "base/Log.h"
#include "base/PropertyListFormats.h"
#include "base/ReadLimits.h"
#include "base/Text.h"

namespace base {

namespace {

bool scalarIsPropertyList(const Value& value) {
  switch (value.type()) {
    case Value::value_t::boolean:
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float: return true;
    case Value::value_t::string: return text::isUtf8(value.get_ref<const std::string&>());
    case Value::value_t::binary: return !isDate(value) || std::isfinite(detail::secondsSince2001(value));
    default: return false;
  }
}

bool treeIsPropertyList(const Value& value, std::size_t depth) {
  // Checked before going deeper, so it also bounds the recursion; a root starts at depth 0, and a
  // value under exactly kMaxValueDepth containers still passes.
  if (depth > kMaxValueDepth) return false;
  if (value.is_array()) {
    for (const auto& item : value)
      if (!treeIsPropertyList(item, depth + 1)) return false;
    return true;
  }
  if (value.is_object()) {
    for (const auto& [key, item] : value.items())
      if (!text::isUtf8(key) || !treeIsPropertyList(item, depth + 1)) return false;
    return true;
  }
  return scalarIsPropertyList(value);
}

enum class Root { Any, Dictionary, Array };

std::optional<Value> readFile(const std::filesystem::path& path, Root kind) {
  auto bytes = files::read(path, files::SizeCap::Record);
  if (!bytes) {
    logOnce(LogLevel::Info, "plist-missing:" + path.string(), "no property list at " + path.string());
    return std::nullopt;
  }
  auto value = propertyListFromBytes(*bytes);
  if (!value) {
    logOnce(LogLevel::Warning, "plist-corrupt:" + path.string(), "not a property list: " + path.string());
    return std::nullopt;
  }
  // Root::Any meets neither condition, so even a lone scalar is returned for it.
  if ((kind == Root::Dictionary && !value->is_object()) || (kind == Root::Array && !value->is_array())) {
    logOnce(LogLevel::Warning, "plist-kind:" + path.string(),
            std::string("property list is not ") + (kind == Root::Array ? "an array: " : "a dictionary: ") +
                path.string());
    return std::nullopt;
  }
  return value;
}
}  // namespace

Value dataValue(Bytes bytes) { return Value::binary(std::move(bytes)); }

Value dateValue(Date date) {
  return detail::dateValueSince2001(date.timeIntervalSince1970() -
                                    static_cast<double>(detail::kSecondsFrom1970To2001));
}

bool isDate(const Value& value) {
  // The length counts too: secondsSince2001 reads eight bytes unchecked, and a binary with this
  // subtype but another length is taken as data.
  return value.is_binary() && value.get_binary().has_subtype() && value.get_binary().subtype() == kDateSubtype &&
         value.get_binary().size() == 8;
}

bool isData(const Value& value) { return value.is_binary() && !isDate(value); }

std::optional<Date> dateFromValue(const Value& value) {
  if (!isDate(value)) return std::nullopt;
  return Date(detail::secondsSince2001(value) + static_cast<double>(detail::kSecondsFrom1970To2001));
}

bool isPropertyList(const Value& value) { return treeIsPropertyList(value, 0); }

bool writePropertyList(const Value& value, const std::filesystem::path& path) {
  if (!isPropertyList(value)) {
    logWarning() << "refused to write " << path.string() << ": it holds a null or a value with no property-list form";
    return false;
  }
  // The encoder gets only a checked tree, and the text is complete before the file is opened for
  // writing, so a refusal leaves the old file alone.
  auto text = detail::xmlPropertyListText(value);
  if (!text) {
    logWarning() << "refused to write " << path.string()
                 << ": it holds a date beyond the years of an XML date, or more than a property list may";
    return false;
  }
  return files::writeAtomically(path, *text);
}

std::optional<Value> readPropertyList(const std::filesystem::path& path) { return readFile(path, Root::Any); }

std::optional<Value> readPropertyListDictionary(const std::filesystem::path& path) {
  return readFile(path, Root::Dictionary);
}

std::optional<Value> readPropertyListArray(const std::filesystem::path& path) { return readFile(path, Root::Array); }

std::optional<std::string> binaryPropertyList(const Value& value) {
  if (!isPropertyList(value)) return std::nullopt;
  auto bytes = detail::binaryPropertyListBytes(value);
  if (!bytes) logWarning() << "refused to write a binary property list: it holds more than its reader takes";
  return bytes;
}

std::optional<Value> propertyListFromBytes(std::string_view bytes) {
  // The parser itself demands "bplist00", so another version such as "bplist15" is refused there
  // and not tried as XML. Everything else, empty input included, goes to the XML parser.
  if (bytes.starts_with("bplist")) return detail::parseBinaryPropertyList(bytes);
  return detail::parseXmlPropertyList(bytes);
}

namespace detail {

bool isPropertyListAt(const Value& value, std::size_t depth) { return treeIsPropertyList(value, depth); }

// The fraction is dropped first, so half a second past kLastXmlDate still passes; a NaN fails both
// comparisons.
bool xmlCanSpell(const Value& date) {
  const double whole = wholeSecondsSince1970(date);
  return whole >= static_cast<double>(kFirstXmlDate) && whole <= static_cast<double>(kLastXmlDate);
}

Value dateValueSince2001(double seconds) {
  const auto bits = std::bit_cast<std::uint64_t>(seconds);
  Bytes bytes(8);
  // Shifts fix the byte order on any machine: 1.0 (0x3FF0000000000000) ends with 0xF0 in bytes[6]
  // and 0x3F in bytes[7].
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return Value::binary(std::move(bytes), kDateSubtype);
}

double secondsSince2001(const Value& date) {
  const auto& bytes = date.get_binary();
  std::uint64_t bits = 0;
  // Widened before the shift, as a byte promoted to int could not be shifted by 32 or more.
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

// Whole seconds from 2001 and the whole seconds between the origins add up exactly, far
// beyond the years 0 to 9999; a date beyond them is out of an XML date's range however it rounds.
double wholeSecondsSince1970(const Value& date) {
  // Floored before the sum: -1e-9 gives -1, the last second of 2000, while adding first would
  // round it up into 2001.
  return std::floor(secondsSince2001(date)) + static_cast<double>(kSecondsFrom1970To2001);
}

}  // namespace detail

}  // namespace base
