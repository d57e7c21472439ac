#include "Messaging/ConvertToCommonEmoticonsHelper.h"

#include "Messaging/Emoji.h"
#include "Messaging/EmojiEmoticons.h"

namespace {

// Valid UTF-8 cannot match inside another character, so comparing bytes compares the
// UTF-16 units the phone compared. Written into a new text in one pass: replacing in place
// moves the rest of a long text at every match.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  std::size_t at = text.find(from);
  if (at == std::string::npos) return;
  std::string replaced;
  replaced.reserve(text.size());
  std::size_t done = 0;
  for (; at != std::string::npos; at = text.find(from, done)) {
    replaced.append(text, done, at - done).append(to);
    done = at + from.size();
  }
  replaced.append(text, done);
  text = std::move(replaced);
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
