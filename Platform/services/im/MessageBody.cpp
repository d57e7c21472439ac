/*
 * Builds message bodies of each kind and turns them into JSON values and back. The make functions
 * fill only the fields of their kind and leave the rest at their defaults. toValue writes the
 * members that belong to the kind, and fromValue reads them back after checking the kind's number.
 * Download statuses pass through the same filter in both directions, so a fetch under way is
 * neither written nor read as one.
 */
#include "services/im/MessageBody.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "base/CheckedNumber.h"

namespace services::im {

namespace {

// The enum's numbers have a gap: 5 is a voice clip and 7 a command, but 6 matches no case and
// gives false. A range check would let it through. A new kind needs its case here, or fromValue
// refuses its bodies.
bool knownType(int type) {
  switch (static_cast<BodyType>(type)) {
    case BodyType::Text:
    case BodyType::Image:
    case BodyType::Video:
    case BodyType::Location:
    case BodyType::Voice:
    case BodyType::Command:
      return true;
  }
  return false;
}

// A fetch under way is its process's alone: kept, and read back, as a file not fetched, which
// the next look at it fetches again.
DownloadStatus kept(DownloadStatus status) {
  return status == DownloadStatus::Downloading ? DownloadStatus::Pending : status;
}

// Anything but a number from 0 to 3 becomes Pending, so the cast below yields only named values.
// For example, 1 stays Succeeded, 4 and -1 become Pending, and 0 (Downloading) becomes Pending
// through kept.
DownloadStatus statusOf(const base::Value& v) {
  const std::optional<int> status = base::checkedNumber<int>(v, base::NumberReading::Leading);
  if (!status || *status < 0 || *status > static_cast<int>(DownloadStatus::Pending)) return DownloadStatus::Pending;
  return kept(static_cast<DownloadStatus>(*status));
}

// The last part of the path: "a/b/c.jpg" gives "c.jpg", and a path ending in a slash gives an
// empty name.
std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

MessageBody MessageBody::makeText(std::string text) {
  MessageBody body;
  body.type = BodyType::Text;
  body.text = std::move(text);
  return body;
}

MessageBody MessageBody::makeImage(std::string localPath, Size size, double compressionQuality,
                                   std::string displayName, std::string thumbnailLocalPath) {
  MessageBody body;
  body.type = BodyType::Image;
  // The name and the fallback thumbnail are both taken from localPath, so they must come before
  // the line that moves it away.
  body.displayName = displayName.empty() ? fileName(localPath) : std::move(displayName);
  body.thumbnailLocalPath = thumbnailLocalPath.empty() ? localPath : std::move(thumbnailLocalPath);
  body.localPath = std::move(localPath);
  body.size = size;
  body.compressionQuality = compressionQuality;
  return body;
}

MessageBody MessageBody::makeVoice(std::string localPath, int duration, std::string displayName) {
  MessageBody body;
  body.type = BodyType::Voice;
  // Here too the name is derived before localPath is moved from.
  body.displayName = displayName.empty() ? fileName(localPath) : std::move(displayName);
  body.localPath = std::move(localPath);
  body.duration = duration;
  return body;
}

MessageBody MessageBody::makeVideo(std::string localPath, std::string thumbnailLocalPath, Size size, int duration,
                                   std::string displayName) {
  MessageBody body;
  body.type = BodyType::Video;
  body.displayName = displayName.empty() ? fileName(localPath) : std::move(displayName);
  body.localPath = std::move(localPath);
  // Unlike a picture, a video has no fallback: an empty thumbnail path stays empty.
  body.thumbnailLocalPath = std::move(thumbnailLocalPath);
  body.size = size;
  body.duration = duration;
  return body;
}

MessageBody MessageBody::makeLocation(double latitude, double longitude, std::string address) {
  MessageBody body;
  body.type = BodyType::Location;
  body.latitude = latitude;
  body.longitude = longitude;
  body.address = std::move(address);
  return body;
}

MessageBody MessageBody::makeCommand(std::string action) {
  MessageBody body;
  body.type = BodyType::Command;
  body.action = std::move(action);
  return body;
}

base::Value MessageBody::toValue() const {
  base::Value v = base::Value::object();
  // The enum's number itself is what gets kept, so renumbering BodyType would change the meaning
  // of bodies already stored.
  v["type"] = static_cast<int>(type);
  switch (type) {
    case BodyType::Text:
      v["text"] = text;
      break;
    case BodyType::Command:
      v["action"] = action;
      break;
    case BodyType::Location:
      v["latitude"] = latitude;
      v["longitude"] = longitude;
      v["address"] = address;
      break;
    case BodyType::Image:
    case BodyType::Voice:
    case BodyType::Video:
      v["displayName"] = displayName;
      v["localPath"] = localPath;
      v["remotePath"] = remotePath;
      v["attachmentStatus"] = static_cast<int>(kept(attachmentStatus));
      v["fileLength"] = fileLength;
      // False for a voice clip, whose value therefore carries no thumbnail members and no width or
      // height.
      if (hasThumbnail()) {
        v["thumbnailLocalPath"] = thumbnailLocalPath;
        v["thumbnailRemotePath"] = thumbnailRemotePath;
        v["thumbnailStatus"] = static_cast<int>(kept(thumbnailStatus));
        v["width"] = size.width;
        v["height"] = size.height;
      }
      if (type == BodyType::Image) v["compressionQuality"] = compressionQuality;
      // Among the kinds in this case, that means voice clips and videos.
      if (type != BodyType::Image) v["duration"] = duration;
      break;
  }
  return v;
}

std::optional<MessageBody> MessageBody::fromValue(const base::Value& v) {
  // The tests run in this order so that "type" is looked up only in an object known to contain it.
  if (!v.is_object() || !v.contains("type") || !v["type"].is_number_integer()) return std::nullopt;
  const std::optional<int> type = base::checkedNumber<int>(v["type"]);
  if (!type || !knownType(*type)) return std::nullopt;
  MessageBody body;
  body.type = static_cast<BodyType>(*type);
  // From here on members are read whatever the kind is, so one that is absent or malformed does
  // not cause the body to be refused; only the type decides that.
  body.text = base::stringMember(v, "text");
  body.action = base::stringMember(v, "action");
  body.displayName = base::stringMember(v, "displayName");
  body.localPath = base::stringMember(v, "localPath");
  body.remotePath = base::stringMember(v, "remotePath");
  body.thumbnailLocalPath = base::stringMember(v, "thumbnailLocalPath");
  body.thumbnailRemotePath = base::stringMember(v, "thumbnailRemotePath");
  body.attachmentStatus = statusOf(base::member(v, "attachmentStatus"));
  body.thumbnailStatus = statusOf(base::member(v, "thumbnailStatus"));
  body.fileLength = base::integerValue(base::member(v, "fileLength"));
  body.size = {base::doubleValue(base::member(v, "width")), base::doubleValue(base::member(v, "height"))};
  // Read only when present, so a body without it keeps the default of 1.0; toValue writes it for
  // pictures alone.
  if (v.contains("compressionQuality")) body.compressionQuality = base::doubleValue(v["compressionQuality"]);
  body.duration = base::intValue(base::member(v, "duration"));
  body.latitude = base::doubleValue(base::member(v, "latitude"));
  body.longitude = base::doubleValue(base::member(v, "longitude"));
  body.address = base::stringMember(v, "address");
  return body;
}

}  // namespace services::im
