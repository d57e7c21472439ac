#pragma once
// Texts that show nothing, one of each kind the blank rule names (base::text::isBlank), for
// the forms' refusal tests: what a paste may bring besides spaces and U+3000, and what is no
// graphic character at all; words padded with them, for the searches and the forms' keys that
// trim them; and keys typed in full width, which the forms' keys fold.

#include <initializer_list>
#include <string>
#include <vector>

namespace testing_support {

// The kinds of the rule, then `more` (a test's own blanks).
inline std::vector<std::string> blankTexts(std::initializer_list<const char*> more = {}) {
  std::vector<std::string> texts = {
      "\u3164\u3164\u3164",        // Hangul fillers
      "\u200E\u200F",              // direction marks
      "\u00AD\u00AD",              // soft hyphens
      "\u2800\u2800\u2800",        // braille blanks
      "\u115F\u1160\uFFA0",        // jamo fillers
      "\u034F\uFE0F\U000E0020",    // a grapheme joiner, a variation selector, a tag
      "\u180E\U0001D173\u2066",    // a vowel separator, a musical format mark, an isolate
      "\u0085\u00A0\u1680\u2028",  // white space beyond ASCII
      "\u0001\u001F\u007F\u0080",  // C0 and C1 controls
      "\uFFF9\uFFFB\U00013430",     // format characters that are no default-ignorables
  };
  texts.insert(texts.end(), more.begin(), more.end());
  return texts;
}

// `word` as a keyboard or a paste may leave it in a search or a form: a space after it, U+3000
// before it, a tab before it, a zero-width space after it, a byte-order mark before it, a mix
// of them on both sides, and each kind of the rule on either side and on both.
inline std::vector<std::string> paddedTexts(const std::string& word) {
  std::vector<std::string> texts = {word + " ",      "\u3000" + word, "\t" + word,
                                    word + "\u200B", "\uFEFF" + word, " \u3000\t" + word + "\u200B\uFEFF "};
  for (const auto& blank : blankTexts()) {
    texts.push_back(blank + word);
    texts.push_back(word + blank);
    texts.push_back(blank + word + blank);
  }
  return texts;
}

// `word` as a keyboard in full-width mode types it: each ASCII letter, digit and sign as its
// full-width form (U+FF01-U+FF5E), each space as U+3000; other characters as they are.
inline std::string fullWidth(const std::string& word) {
  std::string out;
  for (const char c : word) {
    const unsigned code = c == ' ' ? 0x3000u : (c > ' ' && c < 0x7F) ? 0xFF01u + static_cast<unsigned>(c - '!') : 0u;
    if (code == 0) {
      out += c;
      continue;
    }
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// `word` as a form's key may come (paddedTexts), and as a keyboard in full-width mode types it:
// whole, after a first character typed before the mode changed ("1３９…"), and padded with blanks.
// Every one of them is the key `word`.
inline std::vector<std::string> keyTexts(const std::string& word) {
  std::vector<std::string> texts = paddedTexts(word);
  if (fullWidth(word) == word) return texts;
  const std::string wide = fullWidth(word);
  std::size_t first = 1;  // the bytes of the first character
  while (first < word.size() && (static_cast<unsigned char>(word[first]) & 0xC0) == 0x80) ++first;
  const std::string mixed = word.substr(0, first) + fullWidth(word.substr(first));
  texts.insert(texts.end(), {wide, mixed, "\u3000" + wide + " ", " " + mixed + "\u200B"});
  return texts;
}

}  // namespace testing_support
