#pragma once
// One part of a message: a text, a picture, a voice clip, a place, a video or a command.
// A plain value; for the kinds with files it says where the file lies on the device, where
// it lies on the service, and how far fetching it has got.

#include <cstdint>
#include <optional>
#include <string>

#include "base/Value.h"

namespace services::im {

enum class BodyType { Text = 1, Image = 2, Video = 3, Location = 4, Voice = 5, Command = 7 };

enum class DownloadStatus { Downloading = 0, Succeeded = 1, Failed = 2, Pending = 3 };

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

struct MessageBody {
  BodyType type = BodyType::Text;

  std::string text;    // Text
  std::string action;  // Command

  // Image, Voice, Video: the attachment and (Image, Video) its thumbnail.
  std::string displayName;
  std::string localPath;
  std::string remotePath;
  std::string thumbnailLocalPath;
  std::string thumbnailRemotePath;
  DownloadStatus attachmentStatus = DownloadStatus::Pending;
  DownloadStatus thumbnailStatus = DownloadStatus::Pending;
  std::int64_t fileLength = 0;
  Size size;                        // Image, Video: in pixels
  double compressionQuality = 1.0;  // Image: JPEG quality, 0 to 1
  int duration = 0;                 // Voice, Video: seconds

  double latitude = 0;  // Location
  double longitude = 0;
  std::string address;

  static MessageBody makeText(std::string text);
  // A picture file; without a thumbnail file the picture serves as its own thumbnail.
  static MessageBody makeImage(std::string localPath, Size size, double compressionQuality,
                               std::string displayName = "", std::string thumbnailLocalPath = "");
  static MessageBody makeVoice(std::string localPath, int duration, std::string displayName = "");
  static MessageBody makeVideo(std::string localPath, std::string thumbnailLocalPath, Size size, int duration,
                               std::string displayName = "");
  static MessageBody makeLocation(double latitude, double longitude, std::string address);
  static MessageBody makeCommand(std::string action);

  bool hasAttachment() const { return type == BodyType::Image || type == BodyType::Voice || type == BodyType::Video; }
  bool hasThumbnail() const { return type == BodyType::Image || type == BodyType::Video; }

  // The body as the store and the transport keep it; fromValue() refuses anything that
  // is not a body of a known kind. A fetch under way (Downloading) is kept and read as one
  // not begun (Pending): only the process fetching it knows it runs.
  base::Value toValue() const;
  static std::optional<MessageBody> fromValue(const base::Value& value);

  bool operator==(const MessageBody&) const = default;
};

}  // namespace services::im
