#include "base/PropertyList.h"

#include <plist/plist.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "base/Files.h"
#include "base/Log.h"

namespace base {

namespace {
// The format counts dates from 2001-01-01 00:00:00 UTC.
constexpr double kSecondsFrom1970To2001 = 978307200.0;
// Deeper trees than any file of ours are taken as hostile: refused, never a stack overflow.
constexpr int kMaxDepth = 512;

struct PlistFree {
  void operator()(void* node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, PlistFree>;

bool hasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

bool dateInRange(double secondsSince1970) {
  double since2001 = std::floor(secondsSince1970 - kSecondsFrom1970To2001);
  return std::isfinite(since2001) && since2001 >= std::numeric_limits<std::int32_t>::min() &&
         since2001 < std::numeric_limits<std::int32_t>::max();
}

plist_t newDate(double secondsSince1970) {
  double since2001 = secondsSince1970 - kSecondsFrom1970To2001;
  double whole = std::floor(since2001);
  auto micros = static_cast<std::int32_t>(std::lround((since2001 - whole) * 1e6));
  auto seconds = static_cast<std::int32_t>(whole);
  if (micros >= 1000000) {
    micros -= 1000000;
    ++seconds;
  }
  return plist_new_date(seconds, micros);
}

double nodeSeconds(plist_t node) {
  std::int32_t seconds = 0;
  std::int32_t micros = 0;
  plist_get_date_val(node, &seconds, &micros);
  // The library cuts a date toward zero and hands the fraction's magnitude, so a
  // fraction of a date before 2001 counts backwards.
  double fraction = micros / 1e6;
  return kSecondsFrom1970To2001 + seconds + (seconds < 0 && micros > 0 ? -fraction : fraction);
}

bool scalarIsPropertyList(const Value& value) {
  switch (value.type()) {
    case Value::value_t::boolean:
    case Value::value_t::number_integer:
    case Value::value_t::number_float: return true;
    case Value::value_t::number_unsigned:
      return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    case Value::value_t::string: return !hasNul(value.get_ref<const std::string&>());
    case Value::value_t::binary: {
      auto date = dateFromValue(value);
      return !isDate(value) || (date && dateInRange(date->timeIntervalSince1970()));
    }
    default: return false;
  }
}

bool treeIsPropertyList(const Value& value, int depth) {
  if (depth > kMaxDepth) return false;
  if (value.is_array()) {
    for (const auto& item : value)
      if (!treeIsPropertyList(item, depth + 1)) return false;
    return true;
  }
  if (value.is_object()) {
    for (const auto& [key, item] : value.items())
      if (hasNul(key) || !treeIsPropertyList(item, depth + 1)) return false;
    return true;
  }
  return scalarIsPropertyList(value);
}

// Builds the node of a tree already checked by treeIsPropertyList.
plist_t toNode(const Value& value) {
  if (value.is_object()) {
    plist_t dict = plist_new_dict();
    for (const auto& [key, item] : value.items()) plist_dict_set_item(dict, key.c_str(), toNode(item));
    return dict;
  }
  if (value.is_array()) {
    plist_t array = plist_new_array();
    for (const auto& item : value) plist_array_append_item(array, toNode(item));
    return array;
  }
  return detail::scalarNode(value);
}

std::optional<Value> fromNode(plist_t node, int depth) {
  if (!node || depth > kMaxDepth) return std::nullopt;
  switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
      Value object = Value::object();
      plist_dict_iter iter = nullptr;
      plist_dict_new_iter(node, &iter);
      bool ok = true;
      for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iter, &key, &item);
        if (!item) {
          std::free(key);
          break;
        }
        auto converted = fromNode(item, depth + 1);
        if (converted && key) object[key] = std::move(*converted);
        std::free(key);
        if (!converted) {
          ok = false;
          break;
        }
      }
      std::free(iter);
      if (!ok) return std::nullopt;
      return object;
    }
    case PLIST_ARRAY: {
      Value array = Value::array();
      plist_array_iter iter = nullptr;
      plist_array_new_iter(node, &iter);
      bool ok = true;
      for (;;) {
        plist_t item = nullptr;
        plist_array_next_item(node, iter, &item);
        if (!item) break;
        auto converted = fromNode(item, depth + 1);
        if (!converted) {
          ok = false;
          break;
        }
        array.push_back(std::move(*converted));
      }
      std::free(iter);
      if (!ok) return std::nullopt;
      return array;
    }
    default: return detail::scalarValue(node);
  }
}

// Nesting of <array> and <dict> in XML text, counted without parsing: an upper bound
// (a tag quoted inside a comment counts too), which only ever errs towards refusing.
bool xmlNestingIsSafe(std::string_view text) {
  int depth = 0;
  for (auto open = text.find('<'); open != std::string_view::npos; open = text.find('<', open + 1)) {
    bool closing = open + 1 < text.size() && text[open + 1] == '/';
    auto name = text.substr(open + (closing ? 2 : 1));
    std::size_t length = name.starts_with("array") ? 5 : name.starts_with("dict") ? 4 : 0;
    if (length == 0 || (name.size() > length && std::isalnum(static_cast<unsigned char>(name[length])))) continue;
    if (closing) {
      --depth;
      continue;
    }
    auto end = name.find('>');
    if (end != std::string_view::npos && end > 0 && name[end - 1] == '/') continue;  // <array/>
    if (++depth > kMaxDepth) return false;
  }
  return true;
}

std::uint64_t bigEndian(const unsigned char* bytes, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = (value << 8) | bytes[i];
  return value;
}

// Walks the object graph of a binary property list (header, objects, offset table,
// 32-byte trailer) without recursion, and refuses one that is malformed, refers to
// itself, nests deeper than kMaxDepth, expands (shared objects counted at each use,
// as the parser copies them) beyond kMaxNodes, or has a key that is no NUL-free text.
bool binaryShapeIsSafe(std::string_view bytes) {
  constexpr std::size_t kHeader = 8;
  constexpr std::size_t kTrailer = 32;
  constexpr std::uint64_t kMaxNodes = 1u << 24;
  if (bytes.size() < kHeader + kTrailer) return false;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* trailer = data + bytes.size() - kTrailer;
  const std::size_t offsetSize = trailer[6];
  const std::size_t refSize = trailer[7];
  const std::uint64_t count = bigEndian(trailer + 8, 8);
  const std::uint64_t top = bigEndian(trailer + 16, 8);
  const std::uint64_t table = bigEndian(trailer + 24, 8);
  const std::uint64_t tableEnd = bytes.size() - kTrailer;
  if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || count == 0 || top >= count) return false;
  if (table < kHeader || table > tableEnd || count > (tableEnd - table) / offsetSize) return false;

  struct Refs {
    std::uint64_t start = 0;
    std::uint64_t count = 0;
  };
  // An object's type (the marker's high half), the count its marker gives (items,
  // bytes or UTF-16 units) and where its contents start.
  struct Header {
    unsigned type = 0;
    std::uint64_t count = 0;
    std::uint64_t start = 0;
  };
  auto headerOf = [&](std::uint64_t object, Header& header) {
    std::uint64_t offset = bigEndian(data + table + object * offsetSize, offsetSize);
    if (offset < kHeader || offset >= table) return false;
    unsigned marker = data[offset];
    header = {marker >> 4, marker & 0x0Fu, offset + 1};
    if (header.count == 0x0F && (header.type == 0x5 || header.type == 0x6 || header.type >= 0xA)) {
      if (header.start >= table) return false;
      unsigned sizeMarker = data[header.start];
      if ((sizeMarker >> 4) != 0x1 || (sizeMarker & 0x0F) > 3) return false;
      std::size_t width = std::size_t{1} << (sizeMarker & 0x0F);
      if (header.start + 1 + width > table) return false;
      header.count = bigEndian(data + header.start + 1, width);
      header.start += 1 + width;
    }
    return true;
  };
  // libplist asserts (aborts) on a dictionary key holding a NUL: only NUL-free texts pass.
  auto isKey = [&](std::uint64_t object) {
    Header header;
    if (object >= count || !headerOf(object, header) || (header.type != 0x5 && header.type != 0x6)) return false;
    std::uint64_t unit = header.type == 0x5 ? 1 : 2;
    if (header.count > (table - header.start) / unit) return false;
    for (std::uint64_t i = 0; i < header.count; ++i) {
      const unsigned char* at = data + header.start + i * unit;
      if (at[0] == 0 && (unit == 1 || at[1] == 0)) return false;
    }
    return true;
  };
  // The references an object holds: array and set members, dictionary keys and values.
  auto refsOf = [&](std::uint64_t object, Refs& refs) {
    Header header;
    if (!headerOf(object, header)) return false;
    refs = {};
    if (header.type != 0xA && header.type != 0xC && header.type != 0xD) return true;
    std::uint64_t n = header.count;
    if (header.type == 0xD) {
      if (n > std::numeric_limits<std::uint64_t>::max() / 2) return false;
      n *= 2;
    }
    if (n > (table - header.start) / refSize) return false;
    refs = {header.start, n};
    if (header.type == 0xD)
      for (std::uint64_t i = 0; i < n / 2; ++i)
        if (!isKey(bigEndian(data + header.start + i * refSize, refSize))) return false;
    return true;
  };

  enum : std::uint8_t { New, Open, Done };
  std::vector<std::uint8_t> state(count, New);
  std::vector<std::uint16_t> depth(count, 0);
  std::vector<std::uint64_t> nodes(count, 0);
  struct Frame {
    std::uint64_t object;
    Refs refs;
    std::uint64_t next = 0;
    std::uint16_t depth = 0;
    std::uint64_t nodes = 1;
  };
  std::vector<Frame> stack;
  auto open = [&](std::uint64_t object) {
    Refs refs;
    if (!refsOf(object, refs)) return false;
    state[object] = Open;
    stack.push_back({object, refs});
    return stack.size() <= static_cast<std::size_t>(kMaxDepth) + 1;
  };
  if (!open(top)) return false;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next < frame.refs.count) {
      std::uint64_t child = bigEndian(data + frame.refs.start + frame.next * refSize, refSize);
      ++frame.next;
      if (child >= count || state[child] == Open) return false;
      if (state[child] == Done) {
        frame.depth = std::max(frame.depth, depth[child]);
        frame.nodes += nodes[child];
        if (frame.nodes > kMaxNodes) return false;
        continue;
      }
      if (!open(child)) return false;
      continue;
    }
    Frame done = frame;
    stack.pop_back();
    state[done.object] = Done;
    depth[done.object] = static_cast<std::uint16_t>(done.depth + 1);
    nodes[done.object] = done.nodes;
    if (!stack.empty()) {
      Frame& parent = stack.back();
      parent.depth = std::max(parent.depth, depth[done.object]);
      parent.nodes += done.nodes;
      if (parent.nodes > kMaxNodes) return false;
    }
  }
  return true;
}

enum class Root { Any, Dictionary, Array };

std::optional<Value> readFile(const std::filesystem::path& path, Root kind) {
  auto bytes = files::read(path);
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
  Node root(toNode(value));
  char* xml = nullptr;
  std::uint32_t length = 0;
  plist_to_xml(root.get(), &xml, &length);
  if (!xml) return false;
  bool written = files::writeAtomically(path, std::string_view(xml, length));
  plist_to_xml_free(xml);
  return written;
}

std::optional<Value> readPropertyList(const std::filesystem::path& path) { return readFile(path, Root::Any); }

std::optional<Value> readPropertyListDictionary(const std::filesystem::path& path) {
  return readFile(path, Root::Dictionary);
}

std::optional<Value> readPropertyListArray(const std::filesystem::path& path) { return readFile(path, Root::Array); }

std::optional<std::string> binaryPropertyList(const Value& value) {
  if (!isPropertyList(value)) return std::nullopt;
  Node root(toNode(value));
  char* bin = nullptr;
  std::uint32_t length = 0;
  plist_to_bin(root.get(), &bin, &length);
  if (!bin) return std::nullopt;
  std::string bytes(bin, length);
  plist_to_bin_free(bin);
  return bytes;
}

std::optional<Value> propertyListFromBytes(std::string_view bytes) {
  Node root(detail::parsePropertyList(bytes));
  return fromNode(root.get(), 0);
}

void* detail::scalarNode(const Value& value) {
  if (!scalarIsPropertyList(value)) return nullptr;
  switch (value.type()) {
    case Value::value_t::boolean: return plist_new_bool(value.get<bool>() ? 1 : 0);
    case Value::value_t::number_integer:
      return plist_new_uint(static_cast<std::uint64_t>(value.get<std::int64_t>()));
    case Value::value_t::number_unsigned: return plist_new_uint(value.get<std::uint64_t>());
    case Value::value_t::number_float: return plist_new_real(value.get<double>());
    case Value::value_t::string: return plist_new_string(value.get_ref<const std::string&>().c_str());
    case Value::value_t::binary: {
      if (auto date = dateFromValue(value)) return newDate(date->timeIntervalSince1970());
      const auto& bytes = value.get_binary();
      return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    default: return nullptr;
  }
}

std::optional<Value> detail::scalarValue(void* node) {
  switch (node ? plist_get_node_type(node) : PLIST_NONE) {
    case PLIST_BOOLEAN: {
      std::uint8_t flag = 0;
      plist_get_bool_val(node, &flag);
      return Value(flag != 0);
    }
    case PLIST_UINT: {
      std::uint64_t number = 0;
      plist_get_uint_val(node, &number);
      return Value(static_cast<std::int64_t>(number));
    }
    case PLIST_REAL: {
      double number = 0;
      plist_get_real_val(node, &number);
      return Value(number);
    }
    case PLIST_STRING: {
      std::uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      return Value(text ? std::string(text, length) : std::string());
    }
    case PLIST_DATA: {
      std::uint64_t length = 0;
      const auto* data = reinterpret_cast<const std::uint8_t*>(plist_get_data_ptr(node, &length));
      return dataValue(data ? Bytes(data, data + length) : Bytes());
    }
    case PLIST_DATE: return dateValue(Date(nodeSeconds(node)));
    default: return std::nullopt;  // containers, and keys and UIDs, which have no Value form
  }
}

void* detail::parsePropertyList(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) return nullptr;
  auto length = static_cast<std::uint32_t>(bytes.size());
  bool safe = plist_is_binary(bytes.data(), length) ? binaryShapeIsSafe(bytes) : xmlNestingIsSafe(bytes);
  if (!safe) return nullptr;
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), length, &root);
  return root;
}

}  // namespace base
