/*
 * Packs a code point into UTF-8 by hand and hands the emoticon table on.
 */
#include "Messaging/Emoji.h"

#include "Messaging/EmojiEmoticons.h"

namespace {
constexpr int kFirstFourByteCode = 0x10000;
constexpr int kLastLeadF0Code = 0x3FFFF;
}  // namespace

std::string Emoji::emojiWithCode(int code) {
  if (code < kFirstFourByteCode || code > kLastLeadF0Code) return {};
  // After the lead byte each byte carries six bits: U+1F604 becomes F0 9F 98 84.
  const char bytes[] = {static_cast<char>(0xF0), static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
                        static_cast<char>(0x80 | ((code >> 6) & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
  return std::string(bytes, sizeof bytes);
}

std::vector<std::string> Emoji::allEmoji() { return EmojiEmoticons::allEmoticons(); }
