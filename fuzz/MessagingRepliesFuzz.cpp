// Arbitrary bytes as the JSON of the message commands' replies and of an IM message's
// extension: the assistant's summary and notice types, a page of notices, the gate of
// patient management, the colleagues of the relation list grouped as the share chooser
// groups them, and the names, shared link and played flag read from an extension,
// with the emoticons of every text turned both ways and the list time of every time. No
// JSON may crash a reading; a type row always has a time; every colleague lands in exactly
// one group; no table code survives the turn
// into emoticons, nor any table emoticon the turn into codes.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "Messaging/ChooseFriendViewController.h"
#include "Messaging/ConvertToCommonEmoticonsHelper.h"
#include "Messaging/Emoji.h"
#include "Messaging/EmojiEmoticons.h"
#include "Messaging/ImName.h"
#include "Messaging/ListTimeText.h"
#include "Messaging/MessageExtension.h"
#include "Messaging/MessagingApi.h"
#include "base/Value.h"
#include "services/im/Message.h"

namespace {

void emoticons(const std::string& text) {
  const std::string shown = ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(text);
  const std::string sent = ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(text);
  for (const auto& emoticon : EmojiEmoticons::table()) {
    if (shown.find(emoticon.code) != std::string::npos) std::abort();
    if (sent.find(Emoji::emojiWithCode(emoticon.codePoint)) != std::string::npos) std::abort();
  }
  ImName::serverId(text);
  ImName::isQuestionArea(text);
}

void extension(const base::Value& ext) {
  for (const char* key : {MessageExtension::kFromRealName, MessageExtension::kFromAvatar, MessageExtension::kToRealName,
                          MessageExtension::kToAvatar, MessageExtension::kNewMsgType, MessageExtension::kCommand})
    emoticons(MessageExtension::text(ext, key));
  const auto payload = MessageExtension::sharePayload(ext);
  emoticons(payload.title);
  MessageExtension::isShare(ext);
  MessageExtension::isPlayed(ext);
  services::im::MessageRecord record;
  record.from = "uid_1";
  record.to = "did_1";
  record.ext = ext;
  const auto message = services::im::Message::create(record);
  MessageExtension::peerOf(message.get(), "did_1");
  MessageExtension::peerOf(message.get(), "uid_1");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;

  const auto list = MessagingApi::messageListOf(reply);
  if (!list.isAccepted()) std::abort();
  ListTimeText::stringWithTimestamp(list.value().summary.timestamp);
  emoticons(list.value().summary.detail);
  for (const auto& type : list.value().types) {
    if (type.timestamp == 0) std::abort();
    ListTimeText::stringWithTimestamp(type.timestamp);
    emoticons(type.title);
  }
  const auto page = MessagingApi::noticePageOf(reply);
  const base::Value& notices = base::member(base::member(reply, "data"), "data");
  if (page.value().rows.size() > (notices.is_array() ? notices.size() : 0)) std::abort();
  MessagingApi::isOpenOf(reply);
  const auto friends = MessagingApi::friendsOf(reply);
  const base::Value& entries = base::member(reply, "data");
  if (!friends.isAccepted() || friends.value().size() > (entries.is_array() ? entries.size() : 0)) std::abort();
  std::size_t grouped = 0;
  for (const auto& group : ChooseFriendViewController::sortDataArray(friends.value())) grouped += group.size();
  if (grouped != friends.value().size()) std::abort();

  extension(reply);
  if (reply.is_object())
    for (const auto& [key, value] : reply.items()) {
      extension(value);
      if (value.is_string()) emoticons(value.get<std::string>());
    }
  return 0;
}
