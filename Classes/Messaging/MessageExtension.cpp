/*
 * Writes and reads the extension dictionary of a message. Writing builds the name keys first and
 * adds the share keys on top; reading checks the shape at each level, so a malformed dictionary
 * gives empty strings or false. The peer lookup chooses between the two name pairs by comparing
 * the sender with the own user name.
 */
#include "Messaging/MessageExtension.h"

#include "services/im/Message.h"

namespace {

constexpr const char* kCommentTxt = "commentTxt";
constexpr const char* kImageUrl = "imageUrl";
constexpr const char* kTitle = "title";
constexpr const char* kShareUrl = "shareUrl";
constexpr const char* kPostsId = "posts_id";

constexpr const char* kOwnShare = "您分享了一个链接";
constexpr const char* kPeerShare = "分享了一个链接给您";

}  // namespace

namespace MessageExtension {

base::Value make(const Names& names) {
  base::Value ext = base::Value::object();
  ext[kFromRealName] = names.fromRealName;
  ext[kFromAvatar] = names.fromAvatar;
  ext[kToRealName] = names.toRealName;
  ext[kToAvatar] = names.toAvatar;
  return ext;
}

base::Value makeShare(const Names& names, const SharePayload& payload) {
  base::Value ext = make(names);
  ext[kNewMsgType] = kShareType;
  base::Value body = base::Value::object();
  body[kCommentTxt] = payload.commentTxt;
  body[kImageUrl] = payload.imageUrl;
  body[kTitle] = payload.title;
  body[kShareUrl] = payload.shareUrl;
  body[kPostsId] = payload.posts_id;
  ext[kMsgBody] = std::move(body);
  return ext;
}

std::string text(const base::Value& ext, std::string_view key) {
  if (!ext.is_object()) return {};
  return base::stringValue(base::member(ext, key));
}

bool isShare(const base::Value& ext) { return text(ext, kNewMsgType) == kShareType; }

SharePayload sharePayload(const base::Value& ext) {
  const base::Value body = ext.is_object() ? base::member(ext, kMsgBody) : base::Value();
  // Stricter than text(): a "posts_id" sent as the number 42 reads as "" here, where text() would
  // give "42".
  auto field = [&](const char* key) {
    if (!body.is_object()) return std::string();
    const base::Value& value = base::member(body, key);
    return value.is_string() ? value.get<std::string>() : std::string();
  };
  // Filled by position, and all five fields are strings, so a swapped order would still compile;
  // keep it equal to the order in SharePayload.
  return {field(kCommentTxt), field(kImageUrl), field(kTitle), field(kShareUrl), field(kPostsId)};
}

bool isPlayed(const base::Value& ext) { return ext.is_object() && base::boolValue(base::member(ext, kIsPlayed)); }

Peer peerOf(const services::im::Message* latest, const std::string& ownUsername) {
  if (!latest) return {};
  return peerOf(latest->ext(), latest->from(), ownUsername);
}

Peer peerOf(const base::Value& ext, const std::string& from, const std::string& ownUsername) {
  // With own name "d1", a message from "d1" names the peer in its "to" keys, and one from "p7" in
  // its "from" keys.
  if (from == ownUsername) return {text(ext, kToRealName), text(ext, kToAvatar)};
  return {text(ext, kFromRealName), text(ext, kFromAvatar)};
}

std::string shareSubtitle(bool own) { return own ? kOwnShare : kPeerShare; }

}  // namespace MessageExtension
