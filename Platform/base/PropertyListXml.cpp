// The XML property-list format: a <plist> element holding one value element (dict, array,
// key, string, integer, real, date, data, true, false). The reader takes the XML that
// property-list writers produce (declaration, doctype, comments, character references,
// CDATA) and refuses anything else, so a malformed number or date is no silent zero.

#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/PropertyList.h"
#include "base/PropertyListFormats.h"
#include "base/Text.h"

namespace base::detail {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

Civil civilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

unsigned daysInMonth(std::int64_t year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Whole seconds toward the past, as property-list writers spell an XML date, so every date
// of a second spells that second.
std::string dateText(const Value& value) {
  const auto seconds = static_cast<std::int64_t>(wholeSecondsSince1970(value));
  const std::int64_t days = (seconds >= 0 ? seconds : seconds - (kSecondsPerDay - 1)) / kSecondsPerDay;
  const std::int64_t ofDay = seconds - days * kSecondsPerDay;
  const Civil date = civilFromDays(days);
  return text::format("%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(date.year), date.month,
                      date.day, static_cast<long long>(ofDay / 3600), static_cast<long long>(ofDay / 60 % 60),
                      static_cast<long long>(ofDay % 60));
}

// "YYYY-MM-DDTHH:MM:SSZ", with a fraction of the second where a writer kept one, as the
// formats' seconds since 2001: the whole seconds are exact, and the fraction is added once.
std::optional<double> parseDate(std::string_view text) {
  text = trimmed(text);
  auto number = [&](std::size_t at, std::size_t digits) -> std::optional<unsigned> {
    unsigned value = 0;
    if (at + digits > text.size()) return std::nullopt;
    for (std::size_t i = at; i < at + digits; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return value;
  };
  auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
  auto hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  if (!year || !month || !day || !hour || !minute || !second || text[4] != '-' || text[7] != '-' ||
      text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) || *hour > 23 || *minute > 59 ||
      *second > 59)
    return std::nullopt;
  double fraction = 0;
  std::string_view rest = text.substr(19);
  if (rest.starts_with('.')) {
    std::size_t digits = 1;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 1) return std::nullopt;
    std::string decimal = "0" + std::string(rest.substr(0, digits));
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), fraction);
    rest.remove_prefix(digits);
  }
  if (rest != "Z") return std::nullopt;
  const std::int64_t days = daysFromCivil(*year, *month, *day);
  const auto whole = static_cast<double>(days * kSecondsPerDay + *hour * 3600 + *minute * 60 + *second -
                                         kSecondsFrom1970To2001);
  // Far from 2001 a double has no room for seven decimals: the sum may round up to the next
  // second (9999-12-31T23:59:59.9999999 to year 10000), which the date never spelled.
  const double seconds = whole + fraction;
  return seconds < whole + 1 ? seconds : std::nextafter(whole + 1, whole);
}

// Decimal with an optional sign, or "0x" hexadecimal, over the signed and unsigned 64-bit range.
std::optional<Value> parseInteger(std::string_view text) {
  text = trimmed(text);
  bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  int base = 10;
  if (!negative && (text.starts_with("0x") || text.starts_with("0X"))) {
    text.remove_prefix(2);
    base = 16;
  }
  std::uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  constexpr auto kMaxSigned = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (!negative) return magnitude <= kMaxSigned ? Value(static_cast<std::int64_t>(magnitude)) : Value(magnitude);
  if (magnitude > kMaxSigned + 1) return std::nullopt;
  return Value(static_cast<std::int64_t>(0 - magnitude));
}

// A decimal beyond the range of a double, as other readers take it: infinity beyond its
// largest magnitude, zero below its least, with its sign. Which of the two it is tells where
// its first significant digit stands (1 for units, 0 for tenths, -1 for hundredths) moved by
// its exponent.
double beyondRange(std::string_view decimal) {
  const bool negative = decimal.starts_with('-');
  if (negative) decimal.remove_prefix(1);
  std::int64_t place = 0;
  bool significant = false;
  bool fraction = false;
  std::size_t at = 0;
  for (; at < decimal.size() && decimal[at] != 'e' && decimal[at] != 'E'; ++at) {
    const char c = decimal[at];
    if (c == '.') {
      fraction = true;
    } else if (significant || c != '0') {
      significant = true;
      if (!fraction) ++place;
    } else if (fraction) {
      --place;
    }
  }
  std::int64_t exponent = 0;
  if (at < decimal.size()) {
    std::string_view digits = decimal.substr(at + 1);
    const bool negativeExponent = digits.starts_with('-');
    if (negativeExponent || digits.starts_with('+')) digits.remove_prefix(1);
    // The digits may run on: far past the range of any double they tell no more.
    constexpr std::int64_t kFarBeyond = std::int64_t{1} << 40;
    for (char c : digits) exponent = std::min(exponent * 10 + (c - '0'), kFarBeyond);
    if (negativeExponent) exponent = -exponent;
  }
  const double magnitude = place + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -magnitude : magnitude;
}

std::optional<double> parseReal(std::string_view text) {
  text = trimmed(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  double number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || text.starts_with('+') || end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) return beyondRange(text);
  if (error != std::errc()) return std::nullopt;
  return number;
}

std::string realText(double number) {
  if (std::isnan(number)) return "nan";
  if (std::isinf(number)) return number > 0 ? "+infinity" : "-infinity";
  return stringValue(number);
}

// Base64 laid out over lines, as writers wrap it; unpadded input is taken too.
std::optional<Bytes> parseData(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (!isSpace(c)) digits += c;
  if (digits.size() % 4 == 1) return std::nullopt;
  while (digits.size() % 4 != 0) digits += '=';
  auto decoded = text::base64Decode(digits);
  if (!decoded) return std::nullopt;
  return Bytes(decoded->begin(), decoded->end());
}

// Raw text as XML reads it: a carriage return, alone or before a line feed, is one line
// feed, wherever it lies.
void appendWithLineFeeds(std::string& out, std::string_view raw) {
  for (;;) {
    const auto carriageReturn = raw.find('\r');
    out.append(raw.substr(0, carriageReturn));
    if (carriageReturn == std::string_view::npos) return;
    out += '\n';
    raw.remove_prefix(carriageReturn + (raw.substr(carriageReturn + 1).starts_with('\n') ? 2 : 1));
  }
}

// Markup characters as entities; a carriage return and the control characters as character
// references, so that no reader's line-end handling changes a text.
void appendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
          out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ';';
        } else {
          out += c;
        }
    }
  }
}

// False, the text left unfinished, for a date no XML date spells, a text beyond what a file
// may hold or more values than a tree may (`values` counts them, a dictionary's keys among them).
bool appendValue(std::string& out, const Value& value, int indent, std::uint64_t& values) {
  if (out.size() > kMaxFileBytes || ++values > kMaxTreeValues) return false;
  out.append(indent, '\t');
  auto element = [&](std::string_view name, std::string_view text) {
    out.append("<").append(name).append(">").append(text).append("</").append(name).append(">\n");
  };
  switch (value.type()) {
    case Value::value_t::object:
      if (value.empty()) {
        out += "<dict/>\n";
        return true;
      }
      out += "<dict>\n";
      values += value.size();
      for (const auto& [key, item] : value.items()) {
        out.append(indent + 1, '\t');
        out += "<key>";
        appendEscaped(out, key);
        out += "</key>\n";
        if (!appendValue(out, item, indent + 1, values)) return false;
      }
      out.append(indent, '\t');
      out += "</dict>\n";
      return true;
    case Value::value_t::array:
      if (value.empty()) {
        out += "<array/>\n";
        return true;
      }
      out += "<array>\n";
      for (const auto& item : value)
        if (!appendValue(out, item, indent + 1, values)) return false;
      out.append(indent, '\t');
      out += "</array>\n";
      return true;
    case Value::value_t::string:
      out += "<string>";
      appendEscaped(out, value.get_ref<const std::string&>());
      out += "</string>\n";
      return true;
    case Value::value_t::boolean: out += value.get<bool>() ? "<true/>\n" : "<false/>\n"; return true;
    case Value::value_t::number_integer: element("integer", std::to_string(value.get<std::int64_t>())); return true;
    case Value::value_t::number_unsigned: element("integer", std::to_string(value.get<std::uint64_t>())); return true;
    case Value::value_t::number_float: element("real", realText(value.get<double>())); return true;
    case Value::value_t::binary:
      if (isDate(value)) {
        if (!xmlCanSpell(value)) return false;
        element("date", dateText(value));
      } else {
        const auto& bytes = value.get_binary();
        element("data", text::base64Encode({reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
      }
      return true;
    default: return true;  // the tree was checked: nothing else occurs
  }
}

class XmlReader {
 public:
  explicit XmlReader(std::string_view text) : text_(text) {}

  std::optional<Value> document() {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
    for (;;) {
      if (!skipMisc()) return std::nullopt;
      if (!rest().starts_with("<!DOCTYPE")) break;
      if (!skipDoctype()) return std::nullopt;
    }
    auto root = tag();
    if (!root || root->closing) return std::nullopt;
    std::optional<Value> value;
    if (root->name == "plist") {
      if (root->empty || !skipMisc()) return std::nullopt;
      auto inner = tag();
      if (!inner || inner->closing) return std::nullopt;
      value = element(*inner, 0);
      if (!value || !skipMisc()) return std::nullopt;
      auto end = tag();
      if (!end || !end->closing || end->name != "plist") return std::nullopt;
    } else {
      value = element(*root, 0);
    }
    if (!value || !skipMisc() || at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  struct Tag {
    std::string_view name;
    bool closing = false;
    bool empty = false;  // <name/>
  };

  std::string_view rest() const { return text_.substr(at_); }

  bool skipPast(std::string_view end) {
    auto found = text_.find(end, at_);
    if (found == std::string_view::npos) return false;
    at_ = found + end.size();
    return true;
  }

  // White space, comments and processing instructions (the XML declaration among them).
  bool skipMisc() {
    for (;;) {
      while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
      if (rest().starts_with("<!--")) {
        if (!skipPast("-->")) return false;
      } else if (rest().starts_with("<?")) {
        if (!skipPast("?>")) return false;
      } else {
        return true;
      }
    }
  }

  // A document type declaration is skipped whole; the entities an internal subset could
  // declare are never expanded (an unknown reference is an error).
  bool skipDoctype() {
    char quote = 0;
    bool subset = false;
    for (; at_ < text_.size(); ++at_) {
      char c = text_[at_];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        subset = true;
      } else if (c == ']') {
        subset = false;
      } else if (c == '>' && !subset) {
        ++at_;
        return true;
      }
    }
    return false;
  }

  static bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '.' || c == '-';
  }

  // A start, end or empty-element tag; attributes are passed over.
  std::optional<Tag> tag() {
    if (!rest().starts_with('<')) return std::nullopt;
    Tag tag;
    ++at_;
    if (rest().starts_with('/')) {
      tag.closing = true;
      ++at_;
    }
    std::size_t begin = at_;
    while (at_ < text_.size() && isNameChar(text_[at_])) ++at_;
    tag.name = text_.substr(begin, at_ - begin);
    if (tag.name.empty()) return std::nullopt;
    for (;;) {
      while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
      if (at_ >= text_.size()) return std::nullopt;
      char c = text_[at_];
      if (c == '>') {
        ++at_;
        return tag;
      }
      if (tag.closing) return std::nullopt;
      if (c == '/') {
        if (!rest().starts_with("/>")) return std::nullopt;
        at_ += 2;
        tag.empty = true;
        return tag;
      }
      // name = "value"
      while (at_ < text_.size() && isNameChar(text_[at_])) ++at_;
      while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
      if (!rest().starts_with('=')) return std::nullopt;
      ++at_;
      while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
      if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return std::nullopt;
      char quote = text_[at_++];
      auto end = text_.find(quote, at_);
      if (end == std::string_view::npos) return std::nullopt;
      at_ = end + 1;
    }
  }

  // &lt; &gt; &amp; &quot; &apos; and character references, NUL among them.
  bool reference(std::string& out) {
    auto end = text_.find(';', at_);
    if (end == std::string_view::npos || end - at_ > 12) return false;
    std::string_view name = text_.substr(at_ + 1, end - at_ - 1);
    at_ = end + 1;
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, character] : kNamed) {
      if (name == entity) {
        out += character;
        return true;
      }
    }
    if (!name.starts_with('#')) return false;
    name.remove_prefix(1);
    int base = 10;
    if (name.starts_with('x')) {
      name.remove_prefix(1);
      base = 16;
    }
    std::uint32_t code = 0;
    auto [stop, error] = std::from_chars(name.data(), name.data() + name.size(), code, base);
    if (name.empty() || error != std::errc() || stop != name.data() + name.size() || code > 0x10FFFF ||
        U_IS_SURROGATE(code))
      return false;
    char buffer[U8_MAX_LENGTH];
    std::size_t length = 0;
    U8_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(code));
    out.append(buffer, length);
    return true;
  }

  // The text of an element up to its end tag, references resolved, CDATA taken as it is
  // and comments left out; line ends as line feeds, but for a character reference's own;
  // bytes that are no UTF-8 read as U+FFFD.
  std::optional<std::string> content(std::string_view name) {
    std::string out;
    for (;;) {
      auto next = text_.find_first_of("<&", at_);
      if (next == std::string_view::npos) return std::nullopt;
      appendWithLineFeeds(out, text_.substr(at_, next - at_));
      at_ = next;
      if (text_[at_] == '&') {
        if (!reference(out)) return std::nullopt;
      } else if (rest().starts_with("<![CDATA[")) {
        auto end = text_.find("]]>", at_);
        if (end == std::string_view::npos) return std::nullopt;
        appendWithLineFeeds(out, text_.substr(at_ + 9, end - at_ - 9));
        at_ = end + 3;
      } else if (rest().starts_with("<!--")) {
        if (!skipPast("-->")) return std::nullopt;
      } else {
        auto end = tag();
        if (!end || !end->closing || end->name != name) return std::nullopt;
        return text::sanitizedUtf8(out);
      }
    }
  }

  std::optional<std::string> textOf(const Tag& open) {
    if (open.empty) return std::string();
    return content(open.name);
  }

  template <typename Add>
  bool members(std::string_view name, Add&& add) {
    for (;;) {
      if (!skipMisc()) return false;
      auto next = tag();
      if (!next) return false;
      if (next->closing) return next->name == name;
      if (!add(*next)) return false;
    }
  }

  std::optional<Value> element(const Tag& open, std::size_t depth) {
    if (depth > kMaxValueDepth || ++values_ > kMaxTreeValues) return std::nullopt;
    const std::string_view name = open.name;
    if (name == "dict") {
      Value dictionary = Value::object();
      if (open.empty) return dictionary;
      std::optional<std::string> key;
      bool ok = members("dict", [&](const Tag& tag) {
        if (!key) {
          if (tag.name != "key" || ++values_ > kMaxTreeValues) return false;
          key = textOf(tag);
          return key.has_value();
        }
        if (tag.name == "key") return false;
        auto item = element(tag, depth + 1);
        if (!item) return false;
        dictionary[*key] = std::move(*item);
        key.reset();
        return true;
      });
      if (!ok || key) return std::nullopt;
      return dictionary;
    }
    if (name == "array") {
      Value array = Value::array();
      if (open.empty) return array;
      bool ok = members("array", [&](const Tag& tag) {
        auto item = element(tag, depth + 1);
        if (item) array.push_back(std::move(*item));
        return item.has_value();
      });
      if (!ok) return std::nullopt;
      return array;
    }
    if (name == "true" || name == "false") {
      auto text = textOf(open);
      if (!text || !trimmed(*text).empty()) return std::nullopt;
      return Value(name == "true");
    }
    auto text = textOf(open);
    if (!text) return std::nullopt;
    if (name == "string") return Value(std::move(*text));
    if (name == "integer") return parseInteger(*text);
    if (name == "real") {
      auto number = parseReal(*text);
      if (!number) return std::nullopt;
      return Value(*number);
    }
    if (name == "date") {
      auto seconds = parseDate(*text);
      if (!seconds) return std::nullopt;
      return dateValueSince2001(*seconds);
    }
    if (name == "data") {
      auto bytes = parseData(*text);
      if (!bytes) return std::nullopt;
      return dataValue(std::move(*bytes));
    }
    return std::nullopt;  // a key outside a dictionary, or an element of no property list
  }

  std::string_view text_;
  std::size_t at_ = 0;
  // The values read so far, a dictionary's keys among them.
  std::uint64_t values_ = 0;
};

}  // namespace

std::optional<std::string> xmlPropertyListText(const Value& tree) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n";
  std::uint64_t values = 0;
  if (!appendValue(out, tree, 0, values)) return std::nullopt;
  out += "</plist>\n";
  if (out.size() > kMaxFileBytes) return std::nullopt;
  return out;
}

std::optional<Value> parseXmlPropertyList(std::string_view text) { return XmlReader(text).document(); }

}  // namespace base::detail
