#include "Messaging/LastMessageText.h"

#include "Messaging/ConvertToCommonEmoticonsHelper.h"
#include "Messaging/MessageExtension.h"
#include "Messaging/MessagingTexts.h"
#include "base/LocalizedStrings.h"
#include "services/im/Message.h"
#include "ui/ShownText.h"

namespace {

// An emoticon code is at most five bytes and becomes at least one UTF-16 unit, so this much of
// a text fills a row even where it is all codes.
constexpr std::size_t kRowPrefixBytes = 8 * ui::kMaxRowTextLength;

// A peer's text may be megabytes: a row shows a line of it, so only a prefix that fills the
// row is converted and cut, never the whole text.
std::string rowText(std::string_view text) {
  if (text.size() > kRowPrefixBytes) {
    std::size_t end = kRowPrefixBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text = text.substr(0, end);
  }
  return ui::shownText(ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(text), ui::kMaxRowTextLength);
}

}  // namespace

namespace LastMessageText {

std::string of(const services::im::Message* latest, const std::string* ownUsername) {
  if (!latest) return {};
  return of(latest->bodies(), latest->ext(), latest->from(), ownUsername);
}

std::string of(const std::vector<services::im::MessageBody>& bodies, const base::Value& ext, const std::string& from,
               const std::string* ownUsername) {
  // A message whose bodies no row draws (none read, a kind this version does not know) says so.
  if (bodies.empty()) return MessagingTexts::kNewFeatureText;
  using services::im::BodyType;
  switch (bodies.back().type) {
    case BodyType::Text:
      if (ownUsername && MessageExtension::isShare(ext)) return MessageExtension::shareSubtitle(from == *ownUsername);
      return rowText(bodies.back().text);
    case BodyType::Image:
      return base::localizedString("message.image1");
    case BodyType::Video:
      return base::localizedString("message.vidio1");
    case BodyType::Location:
      return base::localizedString("message.location1");
    case BodyType::Voice:
      return base::localizedString("message.voice1");
    default:
      return MessagingTexts::kNewFeatureText;
  }
}

}  // namespace LastMessageText
