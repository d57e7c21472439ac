#pragma once
// How the faults pass bends the demo's replies, one kind at a time, as a broken server or
// something on the path would: numbers at the edges of what a reader takes, texts a reader
// must not trust, a reply that stops halfway.

#include <string>
#include <string_view>
#include <vector>

namespace exploration {

enum class Bend {
  Infinite,        // every number (but a reply's `code`) written 1e309, one past a double
  NegativeZero,    // written -0
  Beyond64Bits,    // written 2^63, one past a signed 64-bit integer
  NegativeCounts,  // a count, a total, a page or a size made negative
  NotUtf8,         // words followed by bytes that are no UTF-8 (an overlong "/", FF FE)
  LoneSurrogate,   // words followed by the escape of a lone surrogate, \ud800
  ZeroWidth,       // words between characters that show nothing (U+200B, U+FEFF)
  CutShort,        // the reply's text stops halfway
};

// Every kind, in the order the pass brings them.
const std::vector<Bend>& bends();
// The kind in the report's words.
std::string nameOf(Bend bend);

// The reply's text bent; a text that is no JSON goes as it is unless cut.
std::string bent(Bend bend, std::string_view reply);

}  // namespace exploration
