#pragma once
// The line a conversation list shows of a conversation's latest message, from its last
// body: the start of a text, as much as a row shows, with its emoticon codes shown as
// emoticons, or the kind of any other body ("[图片]", "[视频]", "[位置]", "[语音]"); for a
// kind it does not name (or no body that reads), the words that say this version cannot show
// it; nothing without a message. Given the doctor's own IM name, a shared link reads as sent
// or received instead.

#include <string>
#include <vector>

#include "base/Value.h"
#include "services/im/MessageBody.h"

namespace services::im {
class Message;
}

namespace LastMessageText {

std::string of(const services::im::Message* latest, const std::string* ownUsername = nullptr);
// The same from the parts of the latest message a list reads: its bodies, extension and sender.
std::string of(const std::vector<services::im::MessageBody>& bodies, const base::Value& ext, const std::string& from,
               const std::string* ownUsername = nullptr);

}  // namespace LastMessageText
