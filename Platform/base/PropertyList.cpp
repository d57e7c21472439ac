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

bool dateHasForm(double secondsSince1970) {
  if (!std::isfinite(secondsSince1970)) return false;
  double whole = std::floor(secondsSince1970);
  return whole >= static_cast<double>(detail::kFirstXmlDate) && whole <= static_cast<double>(detail::kLastXmlDate);
}

bool scalarIsPropertyList(const Value& value) {
  switch (value.type()) {
    case Value::value_t::boolean:
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float: return true;
    case Value::value_t::string: return text::isUtf8(value.get_ref<const std::string&>());
    case Value::value_t::binary: {
      auto date = dateFromValue(value);
      return !isDate(value) || (date && dateHasForm(date->timeIntervalSince1970()));
    }
    default: return false;
  }
}

bool treeIsPropertyList(const Value& value, int depth) {
  if (depth > detail::kMaxPropertyListDepth) return false;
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
  auto bits = std::bit_cast<std::uint64_t>(date.timeIntervalSince1970());
  Bytes bytes(8);
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return Value::binary(std::move(bytes), kDateSubtype);
}

bool isDate(const Value& value) {
  return value.is_binary() && value.get_binary().has_subtype() && value.get_binary().subtype() == kDateSubtype &&
         value.get_binary().size() == 8;
}

bool isData(const Value& value) { return value.is_binary() && !isDate(value); }

std::optional<Date> dateFromValue(const Value& value) {
  if (!isDate(value)) return std::nullopt;
  const auto& bytes = value.get_binary();
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  return Date(std::bit_cast<double>(bits));
}

bool isPropertyList(const Value& value) { return treeIsPropertyList(value, 0); }

bool writePropertyList(const Value& value, const std::filesystem::path& path) {
  if (!isPropertyList(value)) {
    logWarning() << "refused to write " << path.string() << ": it holds a null or a value with no property-list form";
    return false;
  }
  return files::writeAtomically(path, detail::xmlPropertyListText(value));
}

std::optional<Value> readPropertyList(const std::filesystem::path& path) { return readFile(path, Root::Any); }

std::optional<Value> readPropertyListDictionary(const std::filesystem::path& path) {
  return readFile(path, Root::Dictionary);
}

std::optional<Value> readPropertyListArray(const std::filesystem::path& path) { return readFile(path, Root::Array); }

std::optional<std::string> binaryPropertyList(const Value& value) {
  if (!isPropertyList(value)) return std::nullopt;
  return detail::binaryPropertyListBytes(value);
}

std::optional<Value> propertyListFromBytes(std::string_view bytes) {
  if (bytes.starts_with("bplist")) return detail::parseBinaryPropertyList(bytes);
  return detail::parseXmlPropertyList(bytes);
}

}  // namespace base
