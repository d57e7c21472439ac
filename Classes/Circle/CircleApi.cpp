#include "Circle/CircleApi.h"

#include <memory>

#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Tool/ApiOperationManager.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "base/KeyValue.h"
#include "base/Settings.h"

namespace {
// The real-name feed.
constexpr const char* kRealName = "1";
constexpr const char* kVisitor = "0";
// What doctorOrStudent answers while nobody is signed in.
constexpr int kNobodySignedIn = 0;
// The newest post id of a feed that shows none.
constexpr const char* kNoPost = "0";
constexpr int kFromShare = 3;
constexpr int kSourceWithItem = 1;
constexpr int kSourceWithoutItem = 2;
const std::string kIndex(ApiPaths::kIndex);
}  // namespace

std::string CircleApi::userValue() {
  if (DoctorIdenTool::doctorOrStudent() == kNobodySignedIn) return kVisitor;
  return DoctorInfo::doctorInfo().pid;
}

CircleApi::Frame CircleApi::frame(std::initializer_list<std::string_view> bindValues) {
  Frame frame;
  frame.userid = userValue();
  frame.bind = frame.userid;
  for (std::string_view value : bindValues) frame.bind += value;
  frame.sign = ApiSign::bind(frame.bind);
  return frame;
}

void CircleApi::dynamicNew(const std::string& oldid, const std::string& noldid, ApiDone<Unread> done) {
  const std::string newest = oldid.empty() ? kNoPost : oldid;
  const std::string anonymousNewest = noldid.empty() ? kNoPost : noldid;
  const Frame sent = frame({newest, anonymousNewest});
  base::Value parameters = base::Value::object();
  parameters["m"] = "dynamic_new";
  parameters["a"] = "dynamic";
  parameters["userid"] = sent.userid;
  parameters["bind"] = sent.bind;
  parameters["oldid"] = newest;
  parameters["noldid"] = anonymousNewest;
  parameters["sign"] = sent.sign;
  ApiOperationManager::manager()->POST(
      kIndex, parameters,
      ApiReply::answering<Unread>(done,
                                  [](const base::Value& reply) { return ApiAnswer<Unread>::accepted(unreadFrom(reply)); }),
      ApiReply::failing(done));
}

CircleApi::Unread CircleApi::unreadFrom(const base::Value& reply) {
  Unread unread;
  const base::Value& message = base::member(reply, "message");
  unread.hasMessage = message.is_object();
  base::kv::fill(unread.message, message);
  base::kv::fill(unread.user, base::member(reply, "user"));
  return unread;
}

void CircleApi::circleUnread(ApiDone<messageMode> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  base::Value parameters = base::Value::object();
  parameters["a"] = "dynamic";
  parameters["m"] = "dynamic_new";
  parameters["userid"] = pid;
  parameters["bind"] = pid;
  parameters["sign"] = ApiSign::user(pid);
  ApiSessionManager::manager()->POST(kIndex, parameters,
                                     ApiReply::answering<messageMode>(done,
                                                                      [](const base::Value& reply) {
                                                                        return ApiAnswer<messageMode>::accepted(
                                                                            unreadFrom(reply).message);
                                                                      }),
                                     ApiReply::failing(done));
}

void CircleApi::shareLink(const std::string& pid, const SharedLink& share, ApiDone<bool> done) {
  const std::string bind = pid + kRealName;
  base::Value parameters = base::Value::object();
  parameters["a"] = "dynamic";
  parameters["m"] = "dynamic_add";
  parameters["userid"] = pid;
  parameters["bind"] = bind;
  parameters["type"] = 1;
  parameters["sign"] = ApiSign::bind(bind);
  parameters["content"] = share.comment;
  parameters["image"] = "";
  parameters["source"] = kFromShare;
  parameters["share_source"] = share.itemId.empty() ? kSourceWithoutItem : kSourceWithItem;
  parameters["share_link"] = share.link;
  parameters["share_img"] = share.imageUrl;
  parameters["share_title"] = share.title;
  ApiOperationManager::manager()->POST(
      base::Settings::shared().apiBaseURL() + std::string(ApiPaths::kIndex), parameters, {},
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value&) {
        if (done) done(ApiAnswer<bool>::accepted(true));
      },
      ApiReply::failing(done));
}
