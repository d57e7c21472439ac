#pragma once
// One IM message prepared for a chat row: own or peer, kind, text, sizes, pictures, paths,
// voice length and place, copied out of the message and its first body once, so cells and
// bubbles never read the IM client. Built by MessageModelManager, on any queue; shown on
// the main one.

#include <cstdint>
#include <memory>
#include <string>

#include "services/im/Message.h"
#include "services/im/MessageBody.h"
#include "ui/Geometry.h"

namespace ui {
class Image;
}

struct MessageModel {
  // The IM body kinds a row shows; any other kind is kept as the client gives it.
  enum Type : std::int64_t { Text = 1, Image = 2, Video = 3, Location = 4, Voice = 5 };
  // Delivery states as the IM client counts them.
  enum Status : std::int64_t { Waiting = 0, Delivering = 1, Delivered = 2, Failed = 3 };

  std::int64_t type = 0;
  bool isSender = false;
  bool isRead = false;
  bool isChatGroup = false;
  std::string headImageURL;
  std::string nickName;
  std::string username;
  // The text, emoticon codes turned into emoji.
  std::string content;
  ui::Size size;
  ui::Size thumbnailSize;
  std::string imageRemoteURL;
  std::string thumbnailRemoteURL;
  // Pictures laid out from their files; their pixels are decoded where they are shown.
  std::shared_ptr<const ui::Image> image;
  std::shared_ptr<const ui::Image> thumbnailImage;
  std::string localPath;
  std::string remotePath;
  // Seconds of a voice message.
  std::int64_t time = 0;
  services::im::MessageBody chatVoice;
  bool isPlaying = false;
  bool isPlayed = false;
  std::string address;
  double latitude = 0;
  double longitude = 0;
  services::im::MessageBody messageBody;
  std::shared_ptr<services::im::Message> message;

  // The message's own identifier, whatever was built.
  std::string messageId() const { return message ? message->messageId() : std::string(); }
  // An own message's delivery state as the IM client holds it now (a row follows a resend
  // and a failure); a received message is always delivered.
  std::int64_t status() const;
};
