#include "Messaging/MessagingApi.h"

#include <optional>
#include <utility>

#include "Account/DoctorInfo.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "base/CheckedNumber.h"
#include "base/Date.h"
#include "base/Value.h"

namespace {

constexpr const char* kPatientList = "a=chat&m=patientList";
constexpr const char* kGetRelation = "a=chat&m=getRelation";
constexpr int kPageSize = 20;
// What the gate's bind and `cat` add: the doctor's own patients.
constexpr const char* kOwnPatients = "0";

const std::string kDoctorApp(ApiPaths::kDoctorApp);

base::Value command(const char* name, const std::string& pid) {
  base::Value parameters = base::Value::object();
  parameters["sign"] = ApiSign::user(pid);
  parameters["command"] = name;
  parameters["userid"] = pid;
  return parameters;
}

// A time stamp as the server may send it: a number, or a text that is a number and
// nothing else (base/CheckedNumber.h). None for anything else (an empty text, which a
// null becomes, words, or a stamp beyond 64 bits).
std::optional<std::int64_t> timestampOf(const base::Value& value) { return base::checkedNumber<std::int64_t>(value); }

std::int64_t nowInMilliseconds() { return static_cast<std::int64_t>(base::Date::now().timeIntervalSince1970() * 1000); }
std::int64_t nowInSeconds() { return static_cast<std::int64_t>(base::Date::now().timeIntervalSince1970()); }

MessageAssistantModel summaryOf(const base::Value& data) {
  MessageAssistantModel summary;
  summary.timestamp = timestampOf(base::member(data, "createtime")).value_or(nowInMilliseconds());
  summary.detail = base::stringMember(data, "detail");
  summary.title = base::stringMember(data, "title");
  summary.msgnum = base::intValue(base::member(data, "msgTotal"));
  return summary;
}

MessageAssistantModel typeOf(const base::Value& entry) {
  MessageAssistantModel type;
  const std::int64_t timestamp = timestampOf(base::member(entry, "createtime")).value_or(0);
  type.timestamp = timestamp != 0 ? timestamp : nowInSeconds();
  type.detail = base::stringMember(entry, "detail");
  type.title = base::stringMember(entry, "title");
  type.type = base::intValue(base::member(entry, "type"));
  type.msgnum = base::intValue(base::member(entry, "msgnum"));
  return type;
}

}  // namespace

ApiAnswer<MessagingApi::MessageList> MessagingApi::messageListOf(const base::Value& reply) {
  // Members of anything but an object read as missing.
  const base::Value& data = base::member(reply, "data");
  MessagingApi::MessageList list;
  list.summary = summaryOf(data);
  if (const base::Value& types = base::member(data, "data"); types.is_array())
    for (const auto& entry : types)
      if (entry.is_object()) list.types.push_back(typeOf(entry));
  return ApiAnswer<MessagingApi::MessageList>::accepted(std::move(list));
}

ApiAnswer<MessagingApi::NoticePage> MessagingApi::noticePageOf(const base::Value& reply) {
  const base::Value& data = base::member(reply, "data");
  MessagingApi::NoticePage page;
  page.more = base::intValue(base::member(data, "more")) == 1;
  page.rows = MessagingApi::NoticePage::rowsOf(base::member(data, "data"), [](const base::Value& entry) {
    MessageAssistantModel notice;
    notice.createtime = base::stringMember(entry, "createtime");
    notice.title = base::stringMember(entry, "title");
    notice.content = base::stringMember(entry, "content");
    return notice;
  });
  return ApiAnswer<MessagingApi::NoticePage>::accepted(std::move(page));
}

ApiAnswer<bool> MessagingApi::isOpenOf(const base::Value& reply) {
  return ApiAnswer<bool>::accepted(base::intValue(base::member(base::member(reply, "data"), "isopen")) == 1);
}

void MessagingApi::msgList(ApiDone<MessageList> done) {
  const base::Value parameters = command("msgList", DoctorInfo::doctorInfo().pid);
  ApiSessionManager::manager()->GET(kDoctorApp, parameters, ApiReply::answering<MessageList>(done, messageListOf),
                                    ApiReply::failing(done));
}

void MessagingApi::message(int type, int page, ApiDone<NoticePage> done) {
  base::Value parameters = command("message", DoctorInfo::doctorInfo().pid);
  parameters["page"] = std::to_string(page);
  parameters["pagesize"] = std::to_string(kPageSize);
  parameters["type"] = type;
  ApiSessionManager::manager()->GET(kDoctorApp, parameters, ApiReply::answering<NoticePage>(done, noticePageOf),
                                    ApiReply::failing(done));
}

void MessagingApi::patientList(ApiDone<bool> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  const std::string timestamp = ApiSign::currentTimestamp();
  const std::string bind = pid + kOwnPatients;
  base::Value parameters = base::Value::object();
  parameters["sign"] = ApiSign::timestamp(timestamp, bind);
  parameters["timestamp"] = timestamp;
  parameters["bind"] = bind;
  parameters["did"] = pid;
  parameters["cat"] = kOwnPatients;
  ApiSessionManager::manager()->GET(ApiPaths::route(ApiPaths::kIndex, kPatientList), parameters,
                                    ApiReply::answering<bool>(done, isOpenOf), ApiReply::failing(done));
}

ApiAnswer<std::vector<FriendModel>> MessagingApi::friendsOf(const base::Value& reply) {
  std::vector<FriendModel> friends;
  if (const base::Value& data = base::member(reply, "data"); data.is_array()) {
    for (const auto& entry : data) {
      if (!entry.is_object()) continue;
      FriendModel colleague;
      colleague.userId = base::stringMember(entry, "id");
      colleague.username = base::stringMember(entry, "hxusername");
      colleague.mobile = base::stringMember(entry, "mobile");
      colleague.avatarImageUrl = base::stringMember(entry, "photo");
      colleague.realname = base::stringMember(entry, "realname");
      friends.push_back(std::move(colleague));
    }
  }
  return ApiAnswer<std::vector<FriendModel>>::accepted(std::move(friends));
}

void MessagingApi::getRelation(ApiDone<std::vector<FriendModel>> done) {
  const std::string imName = DoctorInfo::doctorInfo().huanxin_username;
  const std::string timestamp = ApiSign::currentTimestamp();
  base::Value parameters = base::Value::object();
  parameters["sign"] = ApiSign::timestamp(timestamp, imName);
  parameters["timestamp"] = timestamp;
  parameters["bind"] = imName;
  parameters["username"] = imName;
  ApiSessionManager::manager()->GET(ApiPaths::route(ApiPaths::kIndex, kGetRelation), parameters,
                                    ApiReply::answering<std::vector<FriendModel>>(done, friendsOf),
                                    ApiReply::failing(done));
}
