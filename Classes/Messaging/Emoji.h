#pragma once
// Emoticon characters from their code points, as the chat's emoticon table makes them.

#include <string>
#include <vector>

class Emoji {
 public:
  // The character of a code point from U+10000 to U+3FFFF in its four UTF-8 bytes; ""
  // for any other, which four bytes of this form could not carry.
  static std::string emojiWithCode(int code);
  // The characters of EmojiEmoticons::allEmoticons().
  static std::vector<std::string> allEmoji();
};
