#pragma once
// The line a conversation list shows of a conversation's latest message, from its last
// body: a text with its emoticon codes shown as emoticons, or the kind of any other body
// ("[图片]", "[视频]", "[位置]", "[语音]"); nothing without a message or for a kind it does not
// name. Given the doctor's own IM name, a shared link reads as sent or received instead.

#include <string>

namespace services::im {
class Message;
}

namespace LastMessageText {

std::string of(const services::im::Message* latest, const std::string* ownUsername = nullptr);

}  // namespace LastMessageText
