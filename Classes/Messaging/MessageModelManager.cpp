#include "Messaging/MessageModelManager.h"

#include <cmath>

#include "Messaging/ConvertToCommonEmoticonsHelper.h"
#include "Messaging/MessageExtension.h"
#include "Messaging/MessagingTexts.h"
#include "base/Log.h"
#include "services/im/Client.h"
#include "services/im/Conversation.h"
#include "services/im/Message.h"
#include "ui/Image.h"

namespace {

using services::im::BodyType;

// A size as the server or a peer wrote it; anything that is not a positive finite number
// counts as not given.
ui::Size sizeOf(const services::im::Size& size) {
  auto side = [](double value) { return std::isfinite(value) && value > 0 ? value : 0.0; };
  return {side(size.width), side(size.height)};
}

std::shared_ptr<const ui::Image> pictureAt(const std::string& path) {
  return path.empty() ? nullptr : ui::Image::withContentsOfFileLazily(path);
}

// A received voice message shown for the first time is unplayed, and stays so in the store.
bool playedFlag(const std::shared_ptr<services::im::Message>& message,
                const std::shared_ptr<services::im::Client>& client) {
  const base::Value ext = message->ext();
  if (!ext.is_null()) return MessageExtension::isPlayed(ext);
  message->setExt({{MessageExtension::kIsPlayed, false}});
  auto conversation = client ? client->conversationForChatter(message->conversationChatter(), message->isGroup())
                             : nullptr;
  if (!conversation) return false;
  if (auto error = conversation->updateMessageExt(message))
    base::logWarning() << "chat: the played flag of " << message->messageId() << " was not kept: " << error->description;
  return false;
}

}  // namespace

std::shared_ptr<MessageModel> MessageModelManager::modelWithMessage(
    const std::shared_ptr<services::im::Message>& message) {
  return modelWithMessage(message, services::im::Client::shared());
}

std::shared_ptr<MessageModel> MessageModelManager::modelWithMessage(
    const std::shared_ptr<services::im::Message>& message, const std::shared_ptr<services::im::Client>& client) {
  auto model = std::make_shared<MessageModel>();
  if (!message) return model;
  // What a row shows of the message, read field by field: its extension is read only for a
  // voice message's played flag.
  const std::string own = client ? client->loginUsername() : std::string();
  const std::string from = message->from();
  const std::string groupSender = message->groupSenderName();
  const auto bodies = message->bodies();
  model->message = message;
  model->isSender = !own.empty() && own == from;
  model->isRead = message->isRead();
  model->isChatGroup = message->isGroup();
  model->username = model->isChatGroup && !groupSender.empty() ? groupSender : from;
  model->isPlaying = false;
  // A message of a kind no row draws (a body this version does not know, none that reads, a
  // command) still shows as a row that says so.
  if (bodies.empty()) {
    model->content = MessagingTexts::kNewFeatureText;
    return model;
  }
  const services::im::MessageBody& body = bodies.front();
  model->messageBody = body;
  model->type = static_cast<std::int64_t>(body.type);
  switch (body.type) {
    case BodyType::Text:
      model->content = ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(body.text);
      break;
    case BodyType::Image:
      model->size = model->thumbnailSize = sizeOf(body.size);
      model->localPath = body.localPath;
      model->thumbnailImage = pictureAt(body.thumbnailLocalPath);
      if (model->isSender)
        model->image = model->thumbnailImage;
      else
        model->imageRemoteURL = body.remotePath;
      break;
    case BodyType::Video:
      model->size = model->thumbnailSize = sizeOf(body.size);
      model->localPath = body.thumbnailLocalPath;
      model->thumbnailImage = model->image = pictureAt(body.thumbnailLocalPath);
      break;
    case BodyType::Location:
      model->address = body.address;
      model->latitude = body.latitude;
      model->longitude = body.longitude;
      break;
    case BodyType::Voice:
      model->time = body.duration;
      model->chatVoice = body;
      model->isPlayed = playedFlag(message, client);
      model->localPath = body.localPath;
      model->remotePath = body.remotePath;
      break;
    case BodyType::Command:
    default:
      model->content = MessagingTexts::kNewFeatureText;
      break;
  }
  return model;
}
