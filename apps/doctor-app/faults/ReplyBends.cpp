/*
 * Turns a reply's JSON text into one a JSON writer would refuse or fail to produce. The reply is
 * parsed, a walk puts a marker string where each bent value stood and keeps the wanted raw text
 * beside it, and once the tree is written out each quoted marker gives way to its text. The cut
 * skips all this and works on the text alone.
 */
#include "faults/ReplyBends.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "base/Value.h"

namespace exploration {

namespace {

// What stands for a bent value in the tree until its raw text replaces it.
std::string marker(std::size_t index) { return "@@bent-" + std::to_string(index) + "@@"; }

std::string lower(std::string_view text) {
  std::string out(text);
  // Taking unsigned char matters: tolower is undefined for a negative char, which a byte beyond
  // ASCII can be.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// A key that counts rows or pages.
bool countsSomething(std::string_view key) {
  const std::string name = lower(key);
  // A match anywhere in the key is enough, so "pageSize" and "totalCount" both pass.
  for (const char* word : {"count", "total", "page", "num", "size"})
    if (name.find(word) != std::string::npos) return true;
  return false;
}

// A text of words: one holding a character beyond ASCII. Names, ids, dates and addresses,
// which are ASCII, keep leading where they led.
bool holdsWords(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x80; });
}

struct Bender {
  Bend bend;
  // The position is the link: the first text kept is raw[0] and its marker is @@bent-0@@, so
  // entries must not be reordered or removed before the swap.
  std::vector<std::string> raw;  // by marker, the text that goes in its place

  std::string replace(std::string text) {
    raw.push_back(std::move(text));
    return marker(raw.size() - 1);
  }

  void walk(base::Value& value, std::string_view key) {
    if (value.is_object()) {
      for (auto& [name, member] : value.items())
        if (name != "code") walk(member, name);
      return;
    }
    if (value.is_array()) {
      // Items have no key of their own and take the array's: in "pages":[1,2] both numbers count
      // as pages.
      for (auto& item : value) walk(item, key);
      return;
    }
    if (value.is_number()) {
      switch (bend) {
        case Bend::Infinite:
          value = replace("1e309");
          break;
        case Bend::NegativeZero:
          value = replace("-0");
          break;
        case Bend::Beyond64Bits:
          value = replace("9223372036854775808");
          break;
        case Bend::NegativeCounts:
          if (countsSomething(key)) value = replace("-1");
          break;
        default:
          break;
      }
      return;
    }
    if (!value.is_string()) return;
    const std::string text = value.get<std::string>();
    // This comes before the test for words, since a count sent as the text "12" is plain ASCII and
    // would be passed over there.
    if (bend == Bend::NegativeCounts && countsSomething(key)) {
      value = replace("\"-1\"");
      return;
    }
    if (!holdsWords(text)) return;
    // The text as JSON writes it, the bent part going inside its quotes.
    std::string quoted = base::Value(text).dump(-1, ' ', false, base::Value::error_handler_t::replace);
    // Drops the closing quote, so each case below must write it back.
    quoted.pop_back();
    switch (bend) {
      case Bend::NotUtf8:
        value = replace(quoted + "\xC0\xAF\xFF\xFE\"");
        break;
      case Bend::LoneSurrogate:
        value = replace(quoted + "\\ud800\"");
        break;
      case Bend::ZeroWidth:
        // substr(1) drops the opening quote too, since the first escape has to stand inside it.
        value = replace("\"\\u200b" + quoted.substr(1) + "\\ufeff\"");
        break;
      default:
        break;
    }
  }
};

}  // namespace

const std::vector<Bend>& bends() {
  static const std::vector<Bend> all = {Bend::Infinite, Bend::NegativeZero, Bend::Beyond64Bits, Bend::NegativeCounts,
                                        Bend::NotUtf8,  Bend::LoneSurrogate, Bend::ZeroWidth,   Bend::CutShort};
  return all;
}

std::string nameOf(Bend bend) {
  switch (bend) {
    case Bend::Infinite:
      return "replies with numbers written 1e309";
    case Bend::NegativeZero:
      return "replies with numbers written -0";
    case Bend::Beyond64Bits:
      return "replies with numbers written 2^63";
    case Bend::NegativeCounts:
      return "replies with negative counts and pages";
    case Bend::NotUtf8:
      return "replies with texts holding bytes that are not UTF-8";
    case Bend::LoneSurrogate:
      return "replies with texts holding a lone \\ud800";
    case Bend::ZeroWidth:
      return "replies with texts holding zero-width characters";
    case Bend::CutShort:
      return "replies cut short";
  }
  return {};
}

std::string bent(Bend bend, std::string_view reply) {
  if (bend == Bend::CutShort) return std::string(reply.substr(0, reply.size() / 2));
  base::Value tree = base::parseJson(reply);
  if (tree.is_discarded()) return std::string(reply);
  Bender bender{bend, {}};
  bender.walk(tree, "");
  // Nothing was bent, so the reply goes back byte for byte instead of in dump's compact spacing.
  if (bender.raw.empty()) return std::string(reply);
  std::string out = tree.dump(-1, ' ', false, base::Value::error_handler_t::replace);
  for (std::size_t index = 0; index < bender.raw.size(); ++index) {
    // The marker's quotes go with it, which lets 1e309 land as a bare number; texts bring their
    // own.
    const std::string quoted = "\"" + marker(index) + "\"";
    if (const auto at = out.find(quoted); at != std::string::npos) out.replace(at, quoted.size(), bender.raw[index]);
  }
  return out;
}

}  // namespace exploration
