#include "Messaging/ConvertToCommonEmoticonsHelper.h"

#include "Messaging/Emoji.h"
#include "Messaging/EmojiEmoticons.h"

namespace {

// Valid UTF-8 cannot match inside another character, so comparing bytes compares the
// UTF-16 units the phone compared.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(std::string_view text) {
  std::string converted(text);
  for (const auto& emoticon : EmojiEmoticons::table())
    replaceAll(converted, Emoji::emojiWithCode(emoticon.codePoint), emoticon.code);
  return converted;
}

std::string ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(std::string_view text) {
  std::string converted(text);
  for (const auto& emoticon : EmojiEmoticons::table())
    replaceAll(converted, emoticon.code, Emoji::emojiWithCode(emoticon.codePoint));
  return converted;
}

std::string ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(const base::Value& object) {
  if (!object.is_string()) return {};
  return convertToSystemEmoticons(object.get_ref<const std::string&>());
}
