#pragma once
// Sends a message of one body to a user through the IM client, asynchronously, and returns
// it at once (delivering). Each body kind has its operation; all meet in sendMessage. The
// IM service here carries no end-to-end encryption: a send that requires it is refused
// (nothing sent, null returned) rather than sent in the clear.

#include <memory>
#include <string>

#include "Messaging/ChatImageOptions.h"
#include "base/Value.h"
#include "services/im/Message.h"
#include "services/im/MessageBody.h"

namespace ui {
class Image;
}

class ChatSendHelper {
 public:
  using MessagePtr = std::shared_ptr<services::im::Message>;
  // Pictures go out as JPEG of this quality.
  static constexpr double kImageCompressionQuality = 0.6;

  // Emoji in the text travel as their bracketed codes.
  static MessagePtr sendTextMessageWithString(const std::string& text, const std::string& toUsername, bool isChatGroup,
                                              bool requireEncryption, const base::Value& ext);
  // The picture written as a JPEG ("image.jpg") that the IM client keeps; null when it
  // cannot be written.
  static MessagePtr sendImageMessageWithImage(const std::shared_ptr<const ui::Image>& image,
                                              const std::string& toUsername, bool isChatGroup, bool requireEncryption,
                                              const base::Value& ext);
  // `voice` and `video` are bodies of those kinds.
  static MessagePtr sendVoice(const services::im::MessageBody& voice, const std::string& toUsername, bool isChatGroup,
                              bool requireEncryption, const base::Value& ext);
  static MessagePtr sendVideo(const services::im::MessageBody& video, const std::string& toUsername, bool isChatGroup,
                              bool requireEncryption, const base::Value& ext);
  static MessagePtr sendLocationLatitude(double latitude, double longitude, const std::string& address,
                                         const std::string& toUsername, bool isChatGroup, bool requireEncryption,
                                         const base::Value& ext);
  static MessagePtr sendMessage(const std::string& username, const services::im::MessageBody& body, bool isChatGroup,
                                bool requireEncryption, const base::Value& ext);
};
