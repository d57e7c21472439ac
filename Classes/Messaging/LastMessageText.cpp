#include "Messaging/LastMessageText.h"

#include "Messaging/ConvertToCommonEmoticonsHelper.h"
#include "Messaging/MessageExtension.h"
#include "base/LocalizedStrings.h"
#include "services/im/Message.h"

namespace LastMessageText {

std::string of(const services::im::Message* latest, const std::string* ownUsername) {
  if (!latest) return {};
  return of(latest->bodies(), latest->ext(), latest->from(), ownUsername);
}

std::string of(const std::vector<services::im::MessageBody>& bodies, const base::Value& ext, const std::string& from,
               const std::string* ownUsername) {
  if (bodies.empty()) return {};
  using services::im::BodyType;
  switch (bodies.back().type) {
    case BodyType::Text:
      if (ownUsername && MessageExtension::isShare(ext)) return MessageExtension::shareSubtitle(from == *ownUsername);
      return ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(bodies.back().text);
    case BodyType::Image:
      return base::localizedString("message.image1");
    case BodyType::Video:
      return base::localizedString("message.vidio1");
    case BodyType::Location:
      return base::localizedString("message.location1");
    case BodyType::Voice:
      return base::localizedString("message.voice1");
    default:
      return {};
  }
}

}  // namespace LastMessageText
