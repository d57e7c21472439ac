/*
 * Chooses the texts typed into a form and fits them to what a refusal asks. sampleFor picks a text
 * by placeholder and keyboard; ruleIn parses a refusal into a rule, Rule::with merges it with what
 * was learnt before, and keeping returns the sample or a replacement, with keeps as its test. Rule
 * lengths are counted in UTF-16 units. No state changes between calls, so drawnBlank too gives the
 * same text for the same seed, form and index.
 */
#include "explorer/ExplorerSamples.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <regex>

#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include "base/Text.h"
#include "explorer/Explorer.h"
#include "explorer/ScreenFaults.h"
#include "ui/TextInput.h"

namespace explorer_samples {

namespace {

// Words as a doctor writes them at length, and how many characters of them the long fill holds.
constexpr const char* kLongWords = "患者空腹血糖偏高，近三月体重下降，建议调整口服降糖药剂量，控制饮食，每周复查血糖并记录。";
constexpr std::size_t kLongLength = 5000;

// What a refusal counts a length in, after its figure: "个字", "位", "个汉字", "字符".
constexpr const char* kUnit = R"(\s*(?:个)?(?:汉字|字符|字母|数字|字|位))";

// Capped at 1048576 after each digit, so a long run of digits cannot overflow the next
// multiplication. The argument has to be ASCII digits alone, as the [0-9]+ captures in ruleIn are.
std::size_t figure(const std::string& digits) {
  std::size_t value = 0;
  for (const char c : digits) value = std::min<std::size_t>(value * 10 + static_cast<std::size_t>(c - '0'), 1u << 20);
  return value;
}

bool isHan(UChar32 c) {
  UErrorCode error = U_ZERO_ERROR;
  return uscript_getScript(c, &error) == USCRIPT_HAN && U_SUCCESS(error);
}

// Each character of `text`, as a code point.
template <typename Each>
void forEachCharacter(const std::string& text, Each each) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t at = 0; at < length;) {
    const std::int32_t start = at;
    UChar32 c = 0;
    U8_NEXT(bytes, at, length, c);
    each(c, text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
  }
}

// Words as a doctor writes them, Han characters alone, at least `length` of them.
std::string hanWords(std::size_t length) {
  std::string han;
  forEachCharacter(kLongWords, [&](UChar32 c, const std::string& bytes) {
    if (isHan(c)) han += bytes;
  });
  // The note's Han characters take one UTF-16 unit each, so the cut leaves exactly `length` of
  // them.
  std::string out;
  while (base::text::utf16Length(out) < length) out += han;
  return base::text::truncatedToUtf16Length(out, length);
}

}  // namespace

std::string secretFor(const std::string& form, int index) {
  // An FNV-1a hash of the form's name, so the secret is recomputed rather than stored. A remainder
  // of 42 gives "Abc00042", eight characters with letters and digits.
  std::uint32_t hash = 2166136261u;
  for (const unsigned char c : form) hash = (hash ^ c) * 16777619u;
  if (index >= 0) hash = (hash ^ static_cast<std::uint32_t>(index + 1)) * 16777619u;
  return base::text::format("Abc%05u", static_cast<unsigned>(hash % 100000));
}

bool asksOwnPassword(const ui::automation::InputTraits& input, const std::vector<std::string>& around) {
  if (!input.secure) return false;
  static const std::array<const char*, 5> kOwn = {"旧密码", "原密码", "当前密码", "账号密码", "登录密码"};
  const auto names = [](const std::string& text) {
    return std::any_of(kOwn.begin(), kOwn.end(), [&](const char* word) { return text.find(word) != std::string::npos; });
  };
  return names(input.placeholder) || std::any_of(around.begin(), around.end(), names);
}

bool asksAgain(const ui::automation::InputTraits& input) {
  for (const char* word : {"再次", "确认", "重复"})
    if (input.placeholder.find(word) != std::string::npos) return true;
  return false;
}

Rule Rule::with(const Rule& other) const {
  Rule out = *this;
  // A bound of 0 leaves the earlier one; a stated bound replaces it, even with a looser one. Flags
  // only accumulate. Merging what is already known gives an equal rule, which is how learnRule
  // sees that a refusal asked nothing new.
  if (other.least) out.least = other.least;
  if (other.most) out.most = other.most;
  out.letters |= other.letters;
  out.digits |= other.digits;
  out.han |= other.han;
  out.distinct |= other.distinct;
  out.changed |= other.changed;
  out.held |= other.held;
  return out;
}

Rule ruleIn(const std::string& words) {
  Rule rule;
  auto each = [&](const std::string& pattern, auto take) {
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(words.begin(), words.end(), expression); it != std::sregex_iterator(); ++it)
      take(*it);
  };
  // The dashes are alternatives, not a bracket set, because the regex works on bytes and a set
  // would match single bytes of "～". Each later match overwrites a bound set before it, so the
  // order of these patterns matters.
  each(R"(([0-9]+)\s*(?:~|～|-|－|—|到|至)\s*([0-9]+))" + std::string(kUnit), [&](const std::smatch& m) {
    rule.least = figure(m[1]);
    rule.most = figure(m[2]);
  });
  each(R"((?:不少于|不能少于|不得少于|至少|最少|不低于|大于等于)\s*([0-9]+))" + std::string(kUnit),
       [&](const std::smatch& m) { rule.least = figure(m[1]); });
  each(R"(([0-9]+))" + std::string(kUnit) + "以上", [&](const std::smatch& m) { rule.least = figure(m[1]); });
  each(R"((?:不超过|不能超过|不得超过|不多于|最多|至多|少于等于|小于等于|不大于)\s*([0-9]+))" + std::string(kUnit),
       [&](const std::smatch& m) { rule.most = figure(m[1]); });
  each(R"(([0-9]+))" + std::string(kUnit) + "(?:以内|以下)", [&](const std::smatch& m) { rule.most = figure(m[1]); });
  // Of contradictory bounds the lower one stays: least 20 with most 4 becomes 20 and no upper
  // bound.
  if (rule.most && rule.most < rule.least) rule.most = 0;
  auto says = [&](const char* word) { return words.find(word) != std::string::npos; };
  rule.letters = says("字母");
  rule.digits = says("数字");
  rule.han = says("汉字") || says("中文");
  rule.held = says("已被绑定") || says("已被其他账号绑定") || says("已是您绑定");
  rule.distinct = says("不能相同") || says("不可相同") || says("不得相同") || says("不能一样");
  return rule;
}

// Kinds are what is permitted, not what must occur: with letters and digits both set, "30" passes.
// A Han rule overrides both. The distinct, changed and held flags are not tested here.
bool keeps(const Rule& rule, const std::string& text) {
  const std::size_t length = base::text::utf16Length(text);
  if (length < rule.least || (rule.most && length > rule.most)) return false;
  bool kept = true;
  forEachCharacter(text, [&](UChar32 c, const std::string&) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (rule.han && !isHan(c)) kept = false;
    if (!rule.han && (rule.letters || rule.digits) && !((rule.letters && letter) || (rule.digits && digit)))
      kept = false;
  });
  return kept;
}

std::string keeping(const Rule& rule, const std::string& sample, const std::string& stood) {
  if (rule.held && sample == kPhone) return kFreePhone;
  std::string text = sample;
  // Swapped before the test below, so that the substitute is measured against the rule too.
  if (rule.changed && text == stood) text = text == kName ? kOtherName : text == kOtherWords ? kWords : kOtherWords;
  if (keeps(rule, text)) return text;
  // The sample's own length, moved into the bounds: "糖尿病" has 3 characters, so 20 to 200 gives 20,
  // and a most of 2 gives 2.
  std::size_t length = std::max(base::text::utf16Length(text), rule.least);
  if (rule.most) length = std::min(length, rule.most);
  if (!rule.han && (rule.letters || rule.digits)) {
    const std::string kinds = rule.letters && rule.digits ? "Abc1234567" : rule.letters ? "Abcdefghij" : "1234567890";
    std::string out;
    while (out.size() < length) out += kinds;
    return out.substr(0, length);
  }
  std::string out = hanWords(length);
  // Words of that length other than what stood, where the rule asks for a change.
  if (rule.changed && out == stood) out = base::text::utf16Substr(hanWords(length + 1), 1, length);
  return out;
}

std::string padded(const std::string& words) { return "  " + words + "\u3000\u3000"; }

std::string sampleFor(const ui::automation::InputTraits& input, const std::string& form) {
  auto asks = [&](const char* word) { return input.placeholder.find(word) != std::string::npos; };
  using Keyboard = ui::KeyboardType;
  if (input.secure) return secretFor(form);
  if (input.keyboard == Keyboard::PhonePad || asks("手机") || asks("电话")) return kPhone;
  // Tested ahead of the number pad, so a "验证码" input with that keyboard gets six digits instead of
  // "30".
  if (asks("验证码") || asks("邀请码")) return "123456";
  if (input.keyboard == Keyboard::NumberPad || input.keyboard == Keyboard::DecimalPad ||
      input.keyboard == Keyboard::NumbersAndPunctuation || asks("年龄") || asks("金额") || asks("价格") || asks("名额") ||
      asks("人数"))
    return "30";
  if (input.keyboard == Keyboard::EmailAddress || asks("邮箱")) return "doctor@example.com";
  if (input.keyboard == Keyboard::URL) return "http://example.com";
  if (asks("姓名") || asks("名字")) return kName;
  return kWords;
}

bool takesWords(const ui::automation::InputTraits& input) {
  const std::string sample = sampleFor(input);
  return sample == kWords || sample == kName;
}

const std::string& longText() {
  static const std::string text = [] {
    std::string out;
    while (base::text::utf16Length(out) < kLongLength) out += kLongWords;
    return base::text::truncatedToUtf16Length(out, kLongLength);
  }();
  return text;
}

}  // namespace explorer_samples

using namespace explorer_samples;

std::string Explorer::drawnBlank(std::uint64_t seed, const std::string& form, int index, bool multiline) {
  // Drawn by kind, then within it: each kind of blank (a filler, a run of tags, the controls,
  // the unassigned code points) stands an equal chance, rather than the many crowding out the few.
  const auto& kinds = exploration::unseenKinds();
  if (kinds.empty()) return kUnseen;
  // The seed goes in as two halves because seed_seq keeps 32 bits of each value. std::hash differs
  // between standard libraries, so a draw need not repeat across them.
  std::seed_seq seeds{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                      static_cast<std::uint32_t>(std::hash<std::string>{}(form)), static_cast<std::uint32_t>(index)};
  std::mt19937_64 draw(seeds);
  // What breaks a line ends a single line rather than standing in it.
  auto breaksLine = [](char32_t point) {
    return (point >= 0x0A && point <= 0x0D) || point == 0x85 || point == 0x2028 || point == 0x2029;
  };
  std::string blank;
  for (int drawn = 0; drawn < kDrawnLength;) {
    const auto& kind = kinds[draw() % kinds.size()];
    std::uint64_t size = 0;
    for (const auto& [first, last] : kind) size += last - first + 1;
    std::uint64_t at = draw() % size;
    char32_t point = 0;
    // Finds the point at offset `at` across inclusive ranges: with 9 to 13 and 32 to 32 the size
    // is 6, and offset 5 skips the first five points and lands on 32.
    for (const auto& [first, last] : kind) {
      if (at <= last - first) {
        point = static_cast<char32_t>(first + at);
        break;
      }
      at -= last - first + 1;
    }
    // A rejected point is not counted, so the loop draws again; for a single-line input it ends
    // only if the kinds hold something besides line breaks.
    if (!multiline && breaksLine(point)) continue;
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(point));
    blank.append(bytes, static_cast<std::size_t>(length));
    ++drawn;
  }
  return blank;
}
