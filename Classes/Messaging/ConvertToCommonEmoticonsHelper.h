#pragma once
// Emoticons in message texts, both ways: the characters of the chat's table as their
// bracketed codes and back. Everything outside the table passes unchanged; codes match
// exactly (no case folding).

#include <string>
#include <string_view>

#include "base/Value.h"

class ConvertToCommonEmoticonsHelper {
 public:
  // Every emoticon of the table replaced by its code.
  static std::string convertToCommonEmoticons(std::string_view text);
  // Every code of the table replaced by its emoticon: how message texts are shown.
  static std::string convertToSystemEmoticons(std::string_view text);
  static std::string convertToSystemEmoticons(const std::string& text) { return convertToSystemEmoticons(std::string_view(text)); }
  static std::string convertToSystemEmoticons(const char* text) { return convertToSystemEmoticons(std::string_view(text)); }
  // "" for anything that is not a text (none, a number) or an empty one.
  static std::string convertToSystemEmoticons(const base::Value& object);
};
