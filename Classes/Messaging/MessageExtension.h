#pragma once
// The extension dictionary every message of the application carries: the names and avatar
// addresses of both sides (all four always written, an unknown value as ""), the payload of
// a shared link, the local played flag of voice messages and the server's command word.
// The conversation rows know a peer only from these keys, so every writer and reader of a
// message goes through here.

#include <string>
#include <string_view>

#include "base/Value.h"

namespace services::im {
class Message;
}

namespace MessageExtension {

inline constexpr const char* kFromRealName = "fromRealName";
inline constexpr const char* kFromAvatar = "fromAvatar";
inline constexpr const char* kToRealName = "toRealName";
inline constexpr const char* kToAvatar = "toAvatar";
inline constexpr const char* kNewMsgType = "newMsgType";
inline constexpr const char* kShareType = "share";
inline constexpr const char* kMsgBody = "msgBody";
inline constexpr const char* kIsPlayed = "isPlayed";
inline constexpr const char* kCommand = "command";
inline constexpr const char* kLoginCommand = "login";

// Both sides of a message as its writer knows them.
struct Names {
  std::string fromRealName;
  std::string fromAvatar;
  std::string toRealName;
  std::string toAvatar;
};

// What a shared link carries ("msgBody"); an empty `posts_id` marks a plain web page.
struct SharePayload {
  std::string commentTxt;
  std::string imageUrl;
  std::string title;
  std::string shareUrl;
  std::string posts_id;
};

// The four name and avatar keys.
base::Value make(const Names& names);
// The four keys, "newMsgType" "share" and the payload.
base::Value makeShare(const Names& names, const SharePayload& payload);

// A key of an extension as text: a text as it is, any other value in its printed form
// (a number without decimals), a missing key, a null or an extension that is no
// dictionary "".
std::string text(const base::Value& ext, std::string_view key);
bool isShare(const base::Value& ext);
// The payload comes from another user: a "msgBody" that is no dictionary, or a field that
// is no text, reads as empty.
SharePayload sharePayload(const base::Value& ext);
// The played flag of a received voice message; false when missing.
bool isPlayed(const base::Value& ext);

// The peer of a conversation as its latest message names it: the receiver when the
// message is the doctor's own (sent by `ownUsername`), else the sender. Empty without a
// message or without the keys.
struct Peer {
  std::string realName;
  std::string avatar;
};
Peer peerOf(const services::im::Message* latest, const std::string& ownUsername);
// The same from the parts of the latest message a list reads: its extension and sender.
Peer peerOf(const base::Value& ext, const std::string& from, const std::string& ownUsername);

// The row text of a shared link: "您分享了一个链接" for the doctor's own, "分享了一个链接给您" otherwise.
std::string shareSubtitle(bool own);

}  // namespace MessageExtension
