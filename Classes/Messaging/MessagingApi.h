#pragma once
// The message commands of the API server, one function per command (see AccountApi): the
// message assistant's summary, notice types and notices, and the gate of patient
// management that the message tab's drawer asks before adding a patient, and the colleagues a
// link is shared with. The doctor a
// command concerns is the signed-in one.

#include <vector>

#include "Contacts/ContactsScreens.h"
#include "Messaging/MessageAssistantModel.h"
#include "Tool/ApiAnswer.h"
#include "Tool/ApiPage.h"
#include "base/Value.h"

class MessagingApi {
 public:
  // What "msgList" answers: the summary that heads the message tab and one row per notice type.
  struct MessageList {
    // timestamp, detail, title, msgnum ("msgTotal").
    MessageAssistantModel summary;
    // timestamp, detail, title, type, msgnum, in the server's order.
    std::vector<MessageAssistantModel> types;
  };
  // One page of "message": createtime, title, content of each notice; `more` when the
  // server has further pages.
  using NoticePage = ApiPage<MessageAssistantModel>;

  // "msgList", a GET through the shared client. A `createtime` is read as its number,
  // also when sent as numeric text; the summary's time is now (in milliseconds) when it
  // has none, a type's (in seconds) when it has none or 0. A `data` that is no object,
  // or a `data.data` that is no list, gives empty rows rather than a refusal.
  static void msgList(ApiDone<MessageList> done);
  // "message", a GET through the shared client: page `page` (from 1) of 20 of the notices
  // of `type`.
  static void message(int type, int page, ApiDone<NoticePage> done);
  // "a=chat&m=patientList", a GET through the shared client. Accepted with whether patient
  // management is open for the doctor (`data.isopen` 1).
  static void patientList(ApiDone<bool> done);
  // "a=chat&m=getRelation" as the share chooser asks it, a GET through the shared client:
  // bound to the doctor's IM user name (`bind` and `username`), signed over the time stamp
  // and that name. Accepted with one colleague per entry of `data` that is an object, in
  // the reply's order (none when `data` is no list).
  static void getRelation(ApiDone<std::vector<FriendModel>> done);

  // What an accepted reply of each command becomes.
  static ApiAnswer<MessageList> messageListOf(const base::Value& reply);
  static ApiAnswer<NoticePage> noticePageOf(const base::Value& reply);
  static ApiAnswer<bool> isOpenOf(const base::Value& reply);
  static ApiAnswer<std::vector<FriendModel>> friendsOf(const base::Value& reply);
};
