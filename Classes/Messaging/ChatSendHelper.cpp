/*
 * Builds the body for one kind of content and passes it to sendMessage, which wraps it in a
 * message and hands it to the shared IM client. No state is kept between calls. The checks made
 * here answer with null before the client is handed anything, so a caller tests the result before
 * showing a row for it. Pictures take a longer path, since their body names a file that must exist
 * first.
 */
#include "Messaging/ChatSendHelper.h"

#include "Messaging/ConvertToCommonEmoticonsHelper.h"
#include "Messaging/MessagingTexts.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "services/im/Client.h"
#include "services/im/MessageRecord.h"
#include "ui/Image.h"

ChatSendHelper::MessagePtr ChatSendHelper::sendTextMessageWithString(const std::string& text,
                                                                     const std::string& toUsername, bool isChatGroup,
                                                                     bool requireEncryption, const base::Value& ext) {
  // Emoji are converted only on this path; a text body given straight to sendMessage goes out as
  // it is.
  return sendMessage(toUsername,
                     services::im::MessageBody::makeText(ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(text)),
                     isChatGroup, requireEncryption, ext);
}

ChatSendHelper::MessagePtr ChatSendHelper::sendImageMessageWithImage(const std::shared_ptr<const ui::Image>& image,
                                                                     const std::string& toUsername, bool isChatGroup,
                                                                     bool requireEncryption, const base::Value& ext) {
  if (!image || image->isEmpty()) return nullptr;
  const ChatImageOptions options{kImageCompressionQuality};
  // The new id in the name keeps two pictures being sent at once from sharing a file.
  const auto file = base::paths::tmp() / ("send-" + services::im::MessageRecord::newMessageId() + ".jpg");
  // The file is written before the body is made, because the body carries only its path. When
  // writing fails, nothing is sent.
  if (!base::files::writeAtomically(file, image->jpegData(options.compressionQuality))) {
    base::logError() << "chat: the picture could not be written to " << file.string();
    return nullptr;
  }
  // The size is given in pixels, and the display name is separate from the temporary file's name.
  auto body = services::im::MessageBody::makeImage(
      file.string(), {double(image->pixelWidth()), double(image->pixelHeight())}, options.compressionQuality,
      MessagingTexts::ChatTools::kSendHelperImageName);
  // The result is held, not returned at once, so that the file is removed whether the message went
  // out or was refused for encryption.
  auto sent = sendMessage(toUsername, body, isChatGroup, requireEncryption, ext);
  // The client keeps its own copy of the file.
  base::files::remove(file);
  return sent;
}

ChatSendHelper::MessagePtr ChatSendHelper::sendVoice(const services::im::MessageBody& voice,
                                                     const std::string& toUsername, bool isChatGroup,
                                                     bool requireEncryption, const base::Value& ext) {
  // sendMessage takes a body of whatever kind, so the kind is checked here; a wrong one sends
  // nothing.
  if (voice.type != services::im::BodyType::Voice) return nullptr;
  return sendMessage(toUsername, voice, isChatGroup, requireEncryption, ext);
}

ChatSendHelper::MessagePtr ChatSendHelper::sendVideo(const services::im::MessageBody& video,
                                                     const std::string& toUsername, bool isChatGroup,
                                                     bool requireEncryption, const base::Value& ext) {
  if (video.type != services::im::BodyType::Video) return nullptr;
  return sendMessage(toUsername, video, isChatGroup, requireEncryption, ext);
}

ChatSendHelper::MessagePtr ChatSendHelper::sendLocationLatitude(double latitude, double longitude,
                                                                const std::string& address,
                                                                const std::string& toUsername, bool isChatGroup,
                                                                bool requireEncryption, const base::Value& ext) {
  return sendMessage(toUsername, services::im::MessageBody::makeLocation(latitude, longitude, address), isChatGroup,
                     requireEncryption, ext);
}

ChatSendHelper::MessagePtr ChatSendHelper::sendMessage(const std::string& username,
                                                       const services::im::MessageBody& body, bool isChatGroup,
                                                       bool requireEncryption, const base::Value& ext) {
  // Comes before the message is created, so a refused send leaves nothing behind in the client.
  // All the senders above pass through this check.
  if (requireEncryption) {
    base::logError() << "chat: a message that must be encrypted was not sent: the IM service offers no encryption";
    return nullptr;
  }
  // An extension that is not an object, such as a string or a list, is replaced by an empty value;
  // the message still goes.
  auto message = services::im::Message::create(username, {body}, ext.is_object() ? ext : base::Value(), isChatGroup);
  // The outcome is not known on return: the chat screen learns of it later through
  // didChangeDeliveryState.
  return services::im::Client::shared()->asyncSendMessage(message, nullptr, nullptr);
}
