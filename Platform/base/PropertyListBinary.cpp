// The binary property-list format: "bplist00", the objects, a table of their offsets and
// a 32-byte trailer (offset width, reference width, object count, top object, table offset).
// Objects are marked by a byte whose high half is the type and whose low half is a count
// or width, a count of 15 or more following as an integer object.

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/PropertyList.h"
#include "base/PropertyListFormats.h"
#include "base/Text.h"

namespace base::detail {

namespace {

constexpr std::string_view kMagic = "bplist00";
constexpr std::size_t kHeader = 8;
constexpr std::size_t kTrailer = 32;
// Shared objects are copied at each use, so a few hundred bytes whose containers share
// their children could spell billions of values. Writers share texts, numbers and data, and
// some share a container a tree holds more than once: a file may expand to as many values as
// its size allows (mostExpandedValues, never beyond kMaxTreeValues); beyond that it is taken
// as hostile.
// A writer stores each text and data once and names it at every use, so a list of a
// thousand records naming one picture expands to far more bytes than the file holds: that
// is bound only by what a record file may hold at all (kMaxTreeBytes), counted at each use.
// Its objects themselves, each counted once, lie apart in the file; objects whose offsets
// make one text of them many, as no writer lays them, are held to kMaxBytesPerFileByte for
// each of the file's own bytes.
constexpr std::uint64_t kMaxBytesPerFileByte = 64;
constexpr auto kMaxBytes = kMaxTreeBytes;

enum Type : unsigned {
  kSimple = 0x0,  // false 0x08, true 0x09; null and fill have no Value form
  kInteger = 0x1,
  kReal = 0x2,
  kDate = 0x3,
  kData = 0x4,
  kAscii = 0x5,
  kUtf16 = 0x6,
  kArray = 0xA,
  kDictionary = 0xD,
};

std::uint64_t bigEndian(const unsigned char* bytes, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = (value << 8) | bytes[i];
  return value;
}

void appendBigEndian(std::string& out, std::uint64_t value, std::size_t width) {
  for (std::size_t i = width; i-- > 0;) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The fewest bytes of 1, 2, 4 or 8 that hold the number.
std::size_t widthFor(std::uint64_t value) {
  if (value <= 0xFF) return 1;
  if (value <= 0xFFFF) return 2;
  if (value <= 0xFFFFFFFF) return 4;
  return 8;
}

class BinaryReader {
 public:
  explicit BinaryReader(std::string_view bytes)
      : data_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()) {}

  std::optional<Value> read() {
    if (!readTrailer() || !shapeIsSafe()) return std::nullopt;
    return object(top_);
  }

 private:
  // An object's type (the marker's high half), its marker's low half, the count that
  // gives (items, bytes or UTF-16 units; a following integer when the low half is 15)
  // and where its contents start.
  struct Header {
    unsigned type = 0;
    unsigned low = 0;
    std::uint64_t count = 0;
    std::uint64_t start = 0;
  };
  struct Refs {
    std::uint64_t start = 0;
    std::uint64_t count = 0;
  };

  bool readTrailer() {
    if (size_ < kHeader + kTrailer) return false;
    const unsigned char* trailer = data_ + size_ - kTrailer;
    offsetSize_ = trailer[6];
    refSize_ = trailer[7];
    count_ = bigEndian(trailer + 8, 8);
    top_ = bigEndian(trailer + 16, 8);
    table_ = bigEndian(trailer + 24, 8);
    const std::uint64_t tableEnd = size_ - kTrailer;
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8 || count_ == 0 || top_ >= count_)
      return false;
    return table_ >= kHeader && table_ <= tableEnd && count_ <= (tableEnd - table_) / offsetSize_;
  }

  bool headerOf(std::uint64_t object, Header& header) const {
    if (object >= count_) return false;
    std::uint64_t offset = bigEndian(data_ + table_ + object * offsetSize_, offsetSize_);
    if (offset < kHeader || offset >= table_) return false;
    unsigned marker = data_[offset];
    header = {marker >> 4, marker & 0x0Fu, marker & 0x0Fu, offset + 1};
    bool counted = header.type == kData || header.type == kAscii || header.type == kUtf16 || header.type >= kArray;
    if (counted && header.low == 0x0F) {
      if (header.start >= table_) return false;
      unsigned sizeMarker = data_[header.start];
      if ((sizeMarker >> 4) != kInteger || (sizeMarker & 0x0F) > 3) return false;
      std::size_t width = std::size_t{1} << (sizeMarker & 0x0F);
      if (header.start + 1 + width > table_) return false;
      header.count = bigEndian(data_ + header.start + 1, width);
      header.start += 1 + width;
    }
    return true;
  }

  // Whether `length` bytes from `start` lie among the objects.
  bool fits(std::uint64_t start, std::uint64_t length) const { return start <= table_ && length <= table_ - start; }

  std::uint64_t refAt(std::uint64_t start, std::uint64_t i) const {
    return bigEndian(data_ + start + i * refSize_, refSize_);
  }

  // The references an array or dictionary holds (keys, then values); none for a scalar.
  // Sets have no Value form, and a dictionary's keys must be texts.
  bool refsOf(std::uint64_t object, Refs& refs) const {
    Header header;
    if (!headerOf(object, header)) return false;
    refs = {};
    if (header.type != kArray && header.type != kDictionary) return header.type < kArray;
    std::uint64_t n = header.count;
    if (header.type == kDictionary) {
      if (n > std::numeric_limits<std::uint64_t>::max() / 2) return false;
      n *= 2;
    }
    if (n > (table_ - header.start) / refSize_) return false;
    refs = {header.start, n};
    if (header.type == kDictionary) {
      for (std::uint64_t i = 0; i < n / 2; ++i) {
        Header key;
        if (!headerOf(refAt(header.start, i), key) || (key.type != kAscii && key.type != kUtf16)) return false;
      }
    }
    return true;
  }

  // What an object expands to: its values (a dictionary's keys counted) and the bytes
  // of the texts and data among them, each counted at every use.
  struct Expansion {
    std::uint64_t values = 0;
    std::uint64_t bytes = 0;
  };

  // Walks the object graph without recursion before any of it is built, and refuses one
  // that refers to itself, holds a value under more than kMaxValueDepth containers
  // (through a shared container too) or expands beyond what the file's size allows.
  bool shapeIsSafe() const {
    enum : std::uint8_t { New, Open, Done };
    std::vector<std::uint8_t> state(count_, New);
    // The objects on the longest way down from each object done, itself among them.
    std::vector<std::uint16_t> height(count_, 0);
    std::vector<Expansion> expansion(count_);
    const std::uint64_t mostValues = mostExpandedValues(size_);
    const std::uint64_t mostObjectBytes = kMaxBytesPerFileByte * size_;
    constexpr std::size_t mostOnAWayDown = kMaxValueDepth + 1;
    std::uint64_t objectBytes = 0;
    struct Frame {
      std::uint64_t object;
      Refs refs;
      std::uint64_t next = 0;
      std::uint16_t height = 0;
      Expansion expansion{1, 0};
    };
    std::vector<Frame> stack;
    auto open = [&](std::uint64_t object) {
      Header header;
      Refs refs;
      if (!headerOf(object, header) || !refsOf(object, refs)) return false;
      state[object] = Open;
      Frame frame{object, refs};
      // A count beyond the file is refused when the object is read; here it must only not overflow.
      if (header.type == kData || header.type == kAscii) frame.expansion.bytes = std::min(header.count, kMaxBytes + 1);
      if (header.type == kUtf16) frame.expansion.bytes = 2 * std::min(header.count, kMaxBytes);
      objectBytes += frame.expansion.bytes;
      stack.push_back(frame);
      return objectBytes <= mostObjectBytes && stack.size() <= mostOnAWayDown;
    };
    auto add = [&](Frame& parent, std::uint64_t child) {
      parent.height = std::max(parent.height, height[child]);
      parent.expansion.values += expansion[child].values;
      parent.expansion.bytes += expansion[child].bytes;
      return parent.expansion.values <= mostValues && parent.expansion.bytes <= kMaxBytes;
    };
    if (!open(top_)) return false;
    while (!stack.empty()) {
      Frame& frame = stack.back();
      if (frame.next < frame.refs.count) {
        std::uint64_t child = refAt(frame.refs.start, frame.next);
        ++frame.next;
        if (child >= count_ || state[child] == Open) return false;
        if (state[child] == Done) {
          // A container met again lies here as deep as below its first place.
          if (stack.size() + height[child] > mostOnAWayDown || !add(frame, child)) return false;
          continue;
        }
        if (!open(child)) return false;
        continue;
      }
      const std::uint64_t done = frame.object;
      state[done] = Done;
      height[done] = static_cast<std::uint16_t>(frame.height + 1);
      expansion[done] = frame.expansion;
      stack.pop_back();
      if (!stack.empty()) {
        if (!add(stack.back(), done)) return false;
      } else if (expansion[done].values > mostValues || expansion[done].bytes > kMaxBytes) {
        return false;
      }
    }
    return true;
  }

  // Integers of 1, 2 and 4 bytes are unsigned, of 8 bytes signed, of 16 bytes signed
  // 128-bit: those beyond 64 bits have no Value form.
  std::optional<Value> integer(const Header& header) const {
    if (header.low > 4) return std::nullopt;
    std::size_t width = std::size_t{1} << header.low;
    if (!fits(header.start, width)) return std::nullopt;
    const unsigned char* at = data_ + header.start;
    // Narrower widths never reach the sign bit.
    if (width <= 8) return Value(static_cast<std::int64_t>(bigEndian(at, width)));
    std::uint64_t high = bigEndian(at, 8);
    std::uint64_t low = bigEndian(at + 8, 8);
    bool negative = low >> 63;
    if (high == 0 && !negative) return Value(static_cast<std::int64_t>(low));
    if (high == 0) return Value(low);
    if (high == ~std::uint64_t{0} && negative) return Value(static_cast<std::int64_t>(low));
    return std::nullopt;
  }

  std::optional<Value> real(const Header& header) const {
    const unsigned char* at = data_ + header.start;
    if (header.low == 2 && fits(header.start, 4))
      return Value(static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bigEndian(at, 4)))));
    if (header.low == 3 && fits(header.start, 8)) return Value(std::bit_cast<double>(bigEndian(at, 8)));
    return std::nullopt;
  }

  std::optional<Value> date(const Header& header) const {
    if (header.low != 3 || !fits(header.start, 8)) return std::nullopt;
    double since2001 = std::bit_cast<double>(bigEndian(data_ + header.start, 8));
    if (!std::isfinite(since2001)) return std::nullopt;
    return dateValueSince2001(since2001);
  }

  // Big-endian UTF-16 units; a lone surrogate reads as U+FFFD.
  std::optional<Value> utf16(const Header& header) const {
    if (header.start > table_ || header.count > (table_ - header.start) / 2) return std::nullopt;
    std::vector<UChar> units(header.count);
    for (std::uint64_t i = 0; i < header.count; ++i)
      units[i] = static_cast<UChar>(bigEndian(data_ + header.start + 2 * i, 2));
    std::string text;
    text.reserve(units.size() * 3);
    std::size_t i = 0;
    while (i < units.size()) {
      UChar32 c = 0;
      U16_NEXT(units.data(), i, units.size(), c);
      if (U_IS_SURROGATE(c)) c = 0xFFFD;
      char buffer[U8_MAX_LENGTH];
      std::size_t length = 0;
      U8_APPEND_UNSAFE(buffer, length, c);
      text.append(buffer, length);
    }
    return Value(std::move(text));
  }

  std::optional<Value> object(std::uint64_t index) const {
    Header header;
    if (!headerOf(index, header)) return std::nullopt;
    const char* contents = reinterpret_cast<const char*>(data_ + header.start);
    switch (header.type) {
      case kSimple:
        if (header.low == 0x8 || header.low == 0x9) return Value(header.low == 0x9);
        return std::nullopt;
      case kInteger: return integer(header);
      case kReal: return real(header);
      case kDate: return date(header);
      case kData:
        if (!fits(header.start, header.count)) return std::nullopt;
        return dataValue(Bytes(data_ + header.start, data_ + header.start + header.count));
      case kAscii:
        if (!fits(header.start, header.count)) return std::nullopt;
        return Value(text::sanitizedUtf8(std::string_view(contents, header.count)));
      case kUtf16: return utf16(header);
      case kArray: {
        Refs refs;
        if (!refsOf(index, refs)) return std::nullopt;
        // The counts are within the file (refsOf), so room is made for them at once.
        Value array = Value::array();
        array.get_ref<Value::array_t&>().reserve(refs.count);
        for (std::uint64_t i = 0; i < refs.count; ++i) {
          auto item = object(refAt(refs.start, i));
          if (!item) return std::nullopt;
          array.push_back(std::move(*item));
        }
        return array;
      }
      case kDictionary: {
        Refs refs;
        if (!refsOf(index, refs)) return std::nullopt;
        Value dictionary = Value::object();
        const std::uint64_t n = refs.count / 2;
        dictionary.get_ref<Value::object_t&>().reserve(n);
        for (std::uint64_t i = 0; i < n; ++i) {
          auto key = object(refAt(refs.start, i));
          auto item = object(refAt(refs.start, n + i));
          if (!key || !key->is_string() || !item) return std::nullopt;
          dictionary[key->get_ref<const std::string&>()] = std::move(*item);
        }
        return dictionary;
      }
      default: return std::nullopt;  // null, fill, sets and UIDs have no Value form
    }
  }

  const unsigned char* data_;
  std::size_t size_;
  std::size_t offsetSize_ = 0;
  std::size_t refSize_ = 0;
  std::uint64_t count_ = 0;
  std::uint64_t top_ = 0;
  std::uint64_t table_ = 0;
};

// Lays a tree out as objects, each scalar once however often it occurs (keys repeat in
// every record of a list), then writes them with the narrowest offsets and references.
class BinaryWriter {
 public:
  // Nothing for a tree the reader would refuse: more than kMaxTreeValues values, its texts
  // and data beyond kMaxTreeBytes counted at each use, or a file beyond kMaxFileBytes.
  std::optional<std::string> write(const Value& tree) {
    add(tree);
    if (values_ > kMaxTreeValues || treeBytes_ > kMaxTreeBytes) return std::nullopt;
    const std::size_t refSize = widthFor(objects_.size() - 1);
    std::string out(kMagic);
    auto sizeOf = [&](const Object& object) {
      return encoding(object).size() + dataOf(object).size() + object.refs.size() * refSize;
    };
    std::uint64_t size = out.size();
    for (const auto& object : objects_) size += sizeOf(object);
    const std::size_t offsetSize = widthFor(size - sizeOf(objects_.back()));
    if (size + objects_.size() * offsetSize + kTrailer > kMaxFileBytes) return std::nullopt;
    // Large data is copied once, into a string of the whole size.
    out.reserve(size + objects_.size() * offsetSize + kTrailer);
    std::vector<std::uint64_t> offsets;
    offsets.reserve(objects_.size());
    for (const auto& object : objects_) {
      offsets.push_back(out.size());
      out += encoding(object);
      out += dataOf(object);
      for (std::uint64_t ref : object.refs) appendBigEndian(out, ref, refSize);
    }
    const std::uint64_t table = out.size();
    for (std::uint64_t offset : offsets) appendBigEndian(out, offset, offsetSize);
    out.append(6, '\0');
    out += static_cast<char>(offsetSize);
    out += static_cast<char>(refSize);
    appendBigEndian(out, objects_.size(), 8);
    appendBigEndian(out, 0, 8);  // the tree's root is the first object
    appendBigEndian(out, table, 8);
    return out;
  }

 private:
  // A scalar's whole encoding, or a container's marker and count before its references.
  struct Object {
    std::string bytes;
    std::vector<std::uint64_t> refs;
    // A scalar's encoding where it is kept once, in scalars_ (whose keys stay put).
    const std::string* scalar = nullptr;
    // A data object's bytes where the tree holds them, written after its marker: pictures
    // of several megabytes go into the output once, not through copies of their own.
    const Value::binary_t* data = nullptr;
    // The bytes of a text or data, as the reader counts them at each use.
    std::uint64_t treeBytes = 0;
  };
  static std::string_view dataOf(const Object& object) {
    if (!object.data) return {};
    return {reinterpret_cast<const char*>(object.data->data()), object.data->size()};
  }
  static const std::string& encoding(const Object& object) { return object.scalar ? *object.scalar : object.bytes; }

  static void appendMarker(std::string& out, unsigned type, std::uint64_t count) {
    if (count < 0x0F) {
      out += static_cast<char>(type << 4 | count);
      return;
    }
    out += static_cast<char>(type << 4 | 0x0F);
    appendUnsigned(out, count);
  }

  static void appendUnsigned(std::string& out, std::uint64_t value) {
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      // Beyond signed 64 bits the format takes 16 bytes, read as signed 128 bits.
      out += static_cast<char>(kInteger << 4 | 4);
      appendBigEndian(out, 0, 8);
      appendBigEndian(out, value, 8);
      return;
    }
    std::size_t width = widthFor(value);
    out += static_cast<char>(kInteger << 4 | std::countr_zero(width));
    appendBigEndian(out, value, width);
  }

  static void appendText(std::string& out, const std::string& text) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      appendMarker(out, kAscii, text.size());
      out += text;
      return;
    }
    std::string units;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t i = 0;
    while (i < text.size()) {
      UChar32 c = 0;
      U8_NEXT_UNSAFE(bytes, i, c);
      if (U_IS_BMP(c)) {
        appendBigEndian(units, static_cast<std::uint64_t>(c), 2);
      } else {
        appendBigEndian(units, U16_LEAD(c), 2);
        appendBigEndian(units, U16_TRAIL(c), 2);
      }
    }
    appendMarker(out, kUtf16, units.size() / 2);
    out += units;
  }

  static std::string scalar(const Value& value) {
    std::string out;
    switch (value.type()) {
      case Value::value_t::boolean: out += static_cast<char>(value.get<bool>() ? 0x09 : 0x08); break;
      case Value::value_t::number_integer: {
        auto number = value.get<std::int64_t>();
        if (number < 0) {
          out += static_cast<char>(kInteger << 4 | 3);
          appendBigEndian(out, static_cast<std::uint64_t>(number), 8);
        } else {
          appendUnsigned(out, static_cast<std::uint64_t>(number));
        }
        break;
      }
      case Value::value_t::number_unsigned: appendUnsigned(out, value.get<std::uint64_t>()); break;
      case Value::value_t::number_float:
        out += static_cast<char>(kReal << 4 | 3);
        appendBigEndian(out, std::bit_cast<std::uint64_t>(value.get<double>()), 8);
        break;
      case Value::value_t::string: appendText(out, value.get_ref<const std::string&>()); break;
      case Value::value_t::binary:
        // Only dates: data is laid out by addData.
        if (isDate(value)) {
          out += static_cast<char>(kDate << 4 | 3);
          appendBigEndian(out, std::bit_cast<std::uint64_t>(secondsSince2001(value)), 8);
        }
        break;
      default: break;  // the tree was checked: nothing else occurs
    }
    return out;
  }

  // The bytes of a text's encoding that the reader counts: one a character in ASCII, two a
  // UTF-16 unit; none for other scalars.
  static std::uint64_t textBytes(const std::string& encoding) {
    const auto marker = static_cast<unsigned char>(encoding[0]);
    const unsigned type = marker >> 4;
    if (type != kAscii && type != kUtf16) return 0;
    std::uint64_t count = marker & 0x0Fu;
    if (count == 0x0F) {
      const auto width = std::size_t{1} << (static_cast<unsigned char>(encoding[1]) & 0x0Fu);
      count = bigEndian(reinterpret_cast<const unsigned char*>(encoding.data()) + 2, width);
    }
    return type == kAscii ? count : 2 * count;
  }

  std::uint64_t addScalar(std::string bytes) {
    auto [it, added] = scalars_.try_emplace(std::move(bytes), objects_.size());
    if (added) objects_.push_back({{}, {}, &it->first, {}, textBytes(it->first)});
    treeBytes_ += objects_[it->second].treeBytes;
    return it->second;
  }

  // Data once however often it occurs, as any scalar.
  std::uint64_t addData(const Value::binary_t& bytes) {
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto [it, added] = data_.try_emplace(view, objects_.size());
    if (added) {
      Object object;
      appendMarker(object.bytes, kData, bytes.size());
      object.data = &bytes;
      objects_.push_back(std::move(object));
    }
    treeBytes_ += bytes.size();
    return it->second;
  }

  std::uint64_t add(const Value& value) {
    // Past the most a reader takes, the rest of the tree is not laid out: it is refused whole.
    if (++values_ > kMaxTreeValues) return 0;
    if (isData(value)) return addData(value.get_binary());
    if (!value.is_object() && !value.is_array()) return addScalar(scalar(value));
    const std::uint64_t index = objects_.size();
    objects_.emplace_back();
    Object container;
    appendMarker(container.bytes, value.is_object() ? kDictionary : kArray, value.size());
    container.refs.reserve(value.is_object() ? 2 * value.size() : value.size());
    if (value.is_object()) {
      values_ += value.size();
      for (const auto& [key, item] : value.items()) container.refs.push_back(addScalar(scalar(Value(key))));
      for (const auto& [key, item] : value.items()) container.refs.push_back(add(item));
    } else {
      for (const auto& item : value) container.refs.push_back(add(item));
    }
    objects_[index] = std::move(container);
    return index;
  }

  // Grown a block at a time: a vector grown by doubling would for a moment hold its old and
  // its new array, for a tree of millions of small objects the most memory writing takes.
  std::deque<Object> objects_;
  std::unordered_map<std::string, std::uint64_t> scalars_;
  // Views into the tree being written, which outlives the writer.
  std::unordered_map<std::string_view, std::uint64_t> data_;
  std::uint64_t treeBytes_ = 0;
  // The values laid out so far, a dictionary's keys among them, as the reader counts them.
  std::uint64_t values_ = 0;
};

}  // namespace

std::optional<std::string> binaryPropertyListBytes(const Value& tree) { return BinaryWriter().write(tree); }

std::optional<Value> parseBinaryPropertyList(std::string_view bytes) {
  if (!bytes.starts_with(kMagic)) return std::nullopt;
  return BinaryReader(bytes).read();
}

}  // namespace base::detail
