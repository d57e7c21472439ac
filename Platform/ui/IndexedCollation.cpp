/*
 * Sorts a text into one of 27 sections by its first character. ASCII is decided directly; anything
 * else is turned into plain Latin letters by one shared ICU transliterator, and the first letter
 * of the result decides. Section numbers are indexes into the titles, so both must keep the same
 * order.
 */
#include "ui/IndexedCollation.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

#include "base/Log.h"
#include "base/Text.h"

namespace ui {

namespace {

// Also the index of "#", which follows the letters 0 to 25.
constexpr int kLetters = 26;

// Chinese characters to pinyin, then accented Latin letters to plain ones. A transliterator
// is not safe to share between threads: callers hold the mutex.
struct Latinizer {
  std::mutex mutex;
  std::unique_ptr<icu::Transliterator> transliterator;

  Latinizer() {
    UErrorCode status = U_ZERO_ERROR;
    transliterator.reset(icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status)) {
      transliterator.reset();
      base::logWarning() << "collation: no pinyin transliteration (" << u_errorName(status)
                         << "); Chinese names go to \"#\"";
    }
  }

  std::string latin(const std::string& text) {
    std::lock_guard lock(mutex);
    // Untransliterated text still starts with a non-ASCII byte, which letterSection() sends to
    // "#".
    if (!transliterator) return text;
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    transliterator->transliterate(unicode);
    std::string out;
    unicode.toUTF8String(out);
    return out;
  }
};

Latinizer& latinizer() {
  static Latinizer shared;
  return shared;
}

int letterSection(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return kLetters;
}

}  // namespace

const IndexedCollation& IndexedCollation::currentCollation() {
  static const IndexedCollation collation;
  return collation;
}

IndexedCollation::IndexedCollation() {
  // Position must match letterSection(): "A" at 0, "Z" at 25, "#" at 26.
  for (char c = 'A'; c <= 'Z'; ++c) titles_.emplace_back(1, c);
  titles_.emplace_back("#");
}

int IndexedCollation::sectionForSectionIndexTitleAtIndex(int index) const {
  return index >= 0 && index < static_cast<int>(titles_.size()) ? index : -1;
}

int IndexedCollation::sectionForObject(std::string_view text) const {
  if (text.empty()) return kLetters;
  const char first = text.front();
  // Bytes below 0x80 are whole characters in UTF-8, so plain Latin names need neither the mutex
  // nor ICU.
  if (static_cast<unsigned char>(first) < 0x80) return letterSection(first);
  const auto range = base::text::rangeOfComposedCharacterSequenceAtIndex(text, 0);
  // Only the first composed character is converted, however long the text, and a combining accent
  // stays with its letter. "É" becomes "E", section 4; "中" becomes "zhong", section 25.
  const std::string latin = latinizer().latin(base::text::utf16Substr(text, range.location, range.length));
  return latin.empty() ? kLetters : letterSection(latin.front());
}

}  // namespace ui
