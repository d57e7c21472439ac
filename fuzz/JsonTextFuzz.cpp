// Arbitrary bytes as JSON text, read by the one reader of outside JSON (base::parseJson): it
// keeps its own way only the numbers no library keeps as written (digits past 64 bits, a fraction
// a double would round to a whole number, numbers past a double, NaN and the infinities), and
// refuses what JSON refuses. Judged against the library's own strict reading: a text the reader
// takes is JSON once each number (or NaN, Infinity) outside its strings is written 0, and a text
// that is JSON as it stands, nested within the limit, is taken.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "base/JsonDepth.h"
#include "base/Value.h"

namespace {

bool startsNumber(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool inNumber(char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; }

// The text with every run that may be a number, and every NaN, Infinity and -Infinity, outside
// its strings written 0: what is JSON once the numbers are read at all.
std::string withNumbersAsZero(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (inString) {
      out += c;
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      ++i;
      continue;
    }
    if (c == '"') {
      inString = true;
      out += c;
      ++i;
      continue;
    }
    const std::string_view rest = text.substr(i);
    bool named = false;
    for (std::string_view name : {"-Infinity", "Infinity", "NaN"})
      if (rest.starts_with(name)) {
        out += '0';
        i += name.size();
        named = true;
        break;
      }
    if (named) continue;
    if (startsNumber(c)) {
      while (i < text.size() && inNumber(text[i])) ++i;
      out += '0';
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const std::string_view text = fuzz::text(data, size);
  const base::Value read = base::parseJson(text);
  if (!read.is_discarded() && !base::Value::accept(withNumbersAsZero(text))) std::abort();
  if (read.is_discarded() && base::jsonDepthWithin(text) && base::Value::accept(text)) std::abort();
  return 0;
}
