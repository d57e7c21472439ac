/*
 * Turns typed arguments into signed POST requests and the replies into typed answers. A command
 * builds the text to sign, either through frame() or by joining its own values, puts that text and
 * its sign among the parameters, and hands the request to a manager with two handlers: one
 * converts the reply, the other reports a failure, and both hold `done`. The functions that read a
 * reply's shape do no networking and decide what counts as missing, empty or refused. The signed
 * text has no separators, so the order of its parts matters.
 */
#include "Circle/CircleApi.h"

#include <memory>

#include "Account/DoctorIdenTool.h"
#include "Circle/CircleFeedParts.h"
#include "Circle/CircleRecords.h"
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
// Stands in for the pid wherever userValue() is used, so a visitor's signed text starts with "0"
// instead of with nothing.
constexpr const char* kVisitor = "0";
// What doctorOrStudent answers while nobody is signed in.
constexpr int kNobodySignedIn = 0;
// The newest post id of a feed that shows none.
constexpr const char* kNoPost = "0";
// Sent as `source` for a shared link; a post without a share has no `source` field at all.
constexpr int kFromShare = 3;
// `share_source` tells only whether the shared item has an id: "345" gives 1, an empty id gives 2.
// The id itself isn't sent.
constexpr int kSourceWithItem = 1;
constexpr int kSourceWithoutItem = 2;
const std::string kIndex(ApiPaths::kIndex);
constexpr const char* kAnonymous = "2";
// A post's own praise names no comment.
constexpr const char* kNoComment = "0";

// The text form goes into the signed text, and into `type` for the commands that send it as text.
const char* typeText(CircleApi::Feed feed) { return feed == CircleApi::Feed::RealName ? kRealName : kAnonymous; }
// The same values as typeText, as numbers, for the commands whose `type` is a number. The two must
// stay in step, because dynamicAdd signs the text and sends the number.
int typeNumber(CircleApi::Feed feed) { return feed == CircleApi::Feed::RealName ? 1 : 2; }
// Unlike userValue(), this doesn't put "0" in place of the pid for a visitor. Commands that sign
// with it and send userValue() as `userid` use the same pid in both places while somebody is
// signed in.
std::string signedInPid() { return DoctorInfo::doctorInfo().pid; }

// Shared by the two feed lists. `done` goes to both handlers, because either the reply or the
// failure may have to answer.
void post(const base::Value& parameters, ApiDone<CircleApi::FeedPage> done) {
  ApiOperationManager::manager()->POST(kIndex, parameters,
                                       ApiReply::answering<CircleApi::FeedPage>(done,
                                                                                [](const base::Value& reply) {
                                                                                  return ApiAnswer<CircleApi::FeedPage>::accepted(
                                                                                      CircleApi::feedPageFrom(reply));
                                                                                }),
                                       ApiReply::failing(done));
}

// For commands where success is the whole answer: the reply's content is ignored and an accepted
// reply becomes true.
void postDone(const base::Value& parameters, ApiDone<bool> done) {
  ApiOperationManager::manager()->POST(
      kIndex, parameters,
      ApiReply::answering<bool>(done, [](const base::Value&) { return ApiAnswer<bool>::accepted(true); }),
      ApiReply::failing(done));
}
}  // namespace

std::string CircleApi::userValue() {
  // The sign-in state is asked first, so a pid still in the doctor's record isn't used once nobody
  // is signed in.
  if (DoctorIdenTool::doctorOrStudent() == kNobodySignedIn) return kVisitor;
  return DoctorInfo::doctorInfo().pid;
}

// Joins the values straight after the user value: for the user "57" and the values "12" and "0"
// the text is "57120". Swapping two values changes the sign, so callers must keep the command's
// order.
CircleApi::Frame CircleApi::frame(std::initializer_list<std::string_view> bindValues) {
  Frame frame;
  frame.userid = userValue();
  frame.bind = frame.userid;
  for (std::string_view value : bindValues) frame.bind += value;
  // Signed last, once `bind` is complete; a value added to `bind` after this would not be covered
  // by the sign.
  frame.sign = ApiSign::bind(frame.bind);
  return frame;
}

void CircleApi::dynamicNew(const std::string& oldid, const std::string& noldid, ApiDone<Unread> done) {
  // The "0" is filled in before signing, so the signed text and the two fields carry the same ids.
  // For a visitor with no real-name post and the anonymous post "31" the text is "0" + "0" + "31"
  // = "0031".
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
  // Lets the caller tell counters that came with the reply from ones that are merely at their
  // defaults.
  unread.hasMessage = message.is_object();
  base::kv::fill(unread.message, message);
  base::kv::fill(unread.user, base::member(reply, "user"));
  return unread;
}

// Doesn't use frame(): the pid alone is the signed text, it goes through ApiSign::user, and there
// is no "0" for a visitor. The reply is read by unreadFrom as for dynamicNew, but only the
// counters are passed on.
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

CircleApi::FeedPage CircleApi::feedPageFrom(const base::Value& reply) {
  FeedPage page;
  page.reply = reply;
  const base::Value& list = base::member(reply, "list");
  // An empty array and no array are different results: `[]` gives noList false with no posts, a
  // null `list` gives noList true.
  page.noList = !list.is_array();
  // Entries that are no objects are skipped, so a list of an object, a null and an object makes
  // two posts, in the reply's order.
  if (!page.noList)
    for (const base::Value& entry : list)
      if (entry.is_object()) page.posts.push_back(CircleRecords::post(entry));
  base::kv::fill(page.message, base::member(reply, "message"));
  return page;
}

void CircleApi::dynamicList(Feed feed, int page, const std::string& oldid, ApiDone<FeedPage> done) {
  // Only the user value and the type are signed: for the user "57" that is "571" for the real-name
  // feed and "572" for the anonymous one. The page and the newest post id can change without
  // changing the sign.
  const Frame sent = frame({typeText(feed)});
  base::Value parameters = base::Value::object();
  parameters["m"] = "dynamic_list";
  parameters["a"] = "dynamic";
  parameters["userid"] = sent.userid;
  parameters["bind"] = sent.bind;
  // The branches differ in more than the value of `type`: it is a number in one and text in the
  // other, the id goes under another name, and only the real-name branch turns an empty id into
  // "0".
  if (feed == Feed::RealName) {
    parameters["type"] = 1;
    parameters["page"] = page;
    parameters["oldid"] = oldid.empty() ? kNoPost : oldid;
  } else {
    parameters["page"] = page;
    parameters["type"] = kAnonymous;
    parameters["noldid"] = oldid;
  }
  parameters["sign"] = sent.sign;
  post(parameters, std::move(done));
}

// Each branch leaves one argument unused: the real-name list ignores `oldid`, and the anonymous
// list ignores `pid` because it asks for the signed-in user's own posts.
void CircleApi::myDynamic(Feed feed, const std::string& pid, int page, const std::string& oldid,
                          ApiDone<FeedPage> done) {
  base::Value parameters = base::Value::object();
  parameters["m"] = "my_dynamic";
  parameters["a"] = "dynamic";
  if (feed == Feed::RealName) {
    // The signed text starts with the doctor whose posts are wanted, not with the viewer, so
    // frame() doesn't fit here. When "57" looks at "88", `userid` is "88", `touserid` is "57" and
    // the text is "881".
    const std::string bind = pid + kRealName;
    parameters["userid"] = pid;
    parameters["touserid"] = userValue();
    parameters["bind"] = bind;
    parameters["type"] = 1;
    parameters["page"] = page;
    parameters["sign"] = ApiSign::bind(bind);
  } else {
    const Frame sent = frame({kAnonymous});
    parameters["userid"] = sent.userid;
    parameters["bind"] = sent.bind;
    parameters["type"] = kAnonymous;
    parameters["page"] = page;
    parameters["noldid"] = oldid;
    parameters["sign"] = sent.sign;
  }
  post(parameters, std::move(done));
}

void CircleApi::comment(Feed feed, const Comment& comment, ApiDone<std::string> done) {
  // Writer, doctor answered, post, in that order. With nobody answered the middle part is empty:
  // "57" + "" + "900" = "57900". The content, the comment answered and the type are sent but not
  // signed.
  const std::string bind = comment.userid + comment.touserid + comment.dynamicid;
  base::Value parameters = base::Value::object();
  parameters["a"] = "comment";
  parameters["m"] = "comment";
  parameters["userid"] = comment.userid;
  parameters["touserid"] = comment.touserid;
  parameters["dynamicid"] = comment.dynamicid;
  parameters["content"] = comment.content;
  parameters["commentid"] = comment.commentid;
  parameters["bind"] = bind;
  parameters["type"] = typeText(feed);
  parameters["sign"] = ApiSign::bind(bind);
  ApiOperationManager::manager()->POST(
      kIndex, parameters,
      ApiReply::answering<std::string>(done,
                                       [](const base::Value& reply) {
                                         // Only a `list` that is present and null refuses the
                                         // comment. A reply without the member goes on to be
                                         // accepted, which is why contains() is asked before at().
                                         if (reply.contains("list") && reply.at("list").is_null())
                                           return ApiAnswer<std::string>::refused("", true);
                                         return ApiAnswer<std::string>::accepted(
                                             base::stringMember(reply, "commentid"));
                                       }),
      ApiReply::failing(done));
}

void CircleApi::commentDel(const std::string& id, ApiDone<bool> done) {
  // The signed text is the pid followed by the comment's id, so "57" deleting the comment "31"
  // signs "5731".
  const std::string bind = signedInPid() + id;
  base::Value parameters = base::Value::object();
  parameters["a"] = "comment";
  parameters["m"] = "comment_del";
  parameters["userid"] = userValue();
  parameters["id"] = id;
  parameters["bind"] = bind;
  parameters["sign"] = ApiSign::bind(bind);
  postDone(parameters, std::move(done));
}

void CircleApi::praise(Feed feed, const std::string& dynamicid, const std::string& touserid,
                       const std::string& commentid, ApiDone<bool> done) {
  // The signed text needs some comment id even when the post itself is praised, so an empty one
  // becomes "0".
  const std::string commentText = commentid.empty() ? kNoComment : commentid;
  // The order here isn't the order of the fields below: pid, the post's doctor, comment, post. For
  // "57" praising the post "900" by "88" it is "57" + "88" + "0" + "900" = "57880900".
  std::string bind = signedInPid();
  bind += touserid;
  bind += commentText;
  bind += dynamicid;
  base::Value parameters = base::Value::object();
  parameters["a"] = "praise";
  parameters["m"] = "praise";
  parameters["userid"] = userValue();
  parameters["dynamicid"] = dynamicid;
  parameters["bind"] = bind;
  // For the post itself the field is the number 0, which matches the "0" in the signed text; a
  // real comment id is sent as the text it came as.
  if (commentid.empty())
    parameters["commentid"] = 0;
  else
    parameters["commentid"] = commentid;
  parameters["touserid"] = touserid;
  parameters["type"] = typeNumber(feed);
  parameters["sign"] = ApiSign::bind(bind);
  postDone(parameters, std::move(done));
}

void CircleApi::dynamicDel(const std::string& dynamicid, ApiDone<bool> done) {
  // The same pattern as commentDel, with the post's id after the pid.
  const std::string bind = signedInPid() + dynamicid;
  base::Value parameters = base::Value::object();
  parameters["a"] = "dynamic";
  parameters["m"] = "dynamic_del";
  parameters["userid"] = userValue();
  parameters["dynamicid"] = dynamicid;
  parameters["bind"] = bind;
  parameters["sign"] = ApiSign::bind(bind);
  postDone(parameters, std::move(done));
}

void CircleApi::dynamicRow(const std::string& dynamicid, ApiDone<Detail> done) {
  const Frame sent = frame({dynamicid});
  base::Value parameters = base::Value::object();
  parameters["a"] = "dynamic";
  parameters["m"] = "dynamic_row";
  parameters["dynamicid"] = dynamicid;
  parameters["userid"] = sent.userid;
  parameters["bind"] = sent.bind;
  parameters["sign"] = sent.sign;
  ApiOperationManager::manager()->POST(
      kIndex, parameters,
      ApiReply::answering<Detail>(done,
                                  [](const base::Value& reply) {
                                    auto post = CircleRecords::detail(reply);
                                    // A reply that gives no post is refused with an empty text, so
                                    // the caller never gets an accepted answer holding a blank
                                    // post.
                                    if (!post) return ApiAnswer<Detail>::refused("", true);
                                    // The post is moved into the answer; the anonymous identity is
                                    // read separately from the reply, so moving the post doesn't
                                    // affect it.
                                    return ApiAnswer<Detail>::accepted(
                                        Detail{std::move(*post), CircleRecords::niMode(reply)});
                                  }),
      ApiReply::failing(done));
}

// The caller supplies the whole signed text in `bindId`. Neither the user value nor the page is
// added to it, so a change in what the caller passes changes the sign directly.
void CircleApi::commentPage(const std::string& dynamicid, const std::string& bindId, int page,
                            ApiDone<CommentPage> done) {
  base::Value parameters = base::Value::object();
  parameters["a"] = "comment";
  parameters["m"] = "comment_page";
  parameters["dynamicid"] = dynamicid;
  parameters["userid"] = userValue();
  parameters["page"] = page;
  parameters["bind"] = bindId;
  parameters["sign"] = ApiSign::bind(bindId);
  ApiOperationManager::manager()->POST(kIndex, parameters,
                                       ApiReply::answering<CommentPage>(done,
                                                                        [](const base::Value& reply) {
                                                                          // appendCommentPage works on a post's detail record,
                                                                          // so an empty one is filled here and only its
                                                                          // comments are moved out.
                                                                          RelaNameDetailMode holder;
                                                                          CircleRecords::appendCommentPage(holder, reply,
                                                                                                           true);
                                                                          // The second value is taken from the reply itself,
                                                                          // because an empty vector can't tell an empty page
                                                                          // from a reply without a list.
                                                                          return ApiAnswer<CommentPage>::accepted(
                                                                              {std::move(holder.commlist),
                                                                               base::member(reply, "list").is_array()});
                                                                        }),
                                       ApiReply::failing(done));
}

// ---- The lists of doctors ----

void CircleApi::doctorListAll(const std::string& type, ApiDone<std::vector<userInfoMode>> done) {
  // The list has one page only.
  constexpr int kOnlyPage = 1;
  // The list's type is signed along with the user value; the fixed page number is not.
  const Frame sent = frame({type});
  base::Value parameters = base::Value::object();
  parameters["a"] = "doctor";
  parameters["m"] = "doctor_list_all";
  parameters["userid"] = sent.userid;
  parameters["type"] = type;
  parameters["bind"] = sent.bind;
  parameters["page"] = kOnlyPage;
  parameters["sign"] = sent.sign;
  using Doctors = std::vector<userInfoMode>;
  // doctorListOf is passed as the converter itself, since it already returns an answer and can
  // refuse a reply.
  ApiOperationManager::manager()->POST(kIndex, parameters, ApiReply::answering<Doctors>(done, doctorListOf),
                                       ApiReply::failing(done));
}

ApiAnswer<std::vector<userInfoMode>> CircleApi::doctorListOf(const base::Value& reply) {
  using Answer = ApiAnswer<std::vector<userInfoMode>>;
  const base::Value& data = base::member(reply, "data");
  // Only a value of the wrong kind is refused, such as an object or a text. A null `data` passes
  // and ends as an accepted empty list, because the loop below runs for arrays alone.
  if (!data.is_null() && !data.is_array()) return Answer::refused("", true);
  std::vector<userInfoMode> doctors;
  if (data.is_array())
    for (const base::Value& entry : data) {
      // Bad entries are dropped one by one, so a single one doesn't cost the caller the rest of
      // the list.
      if (!entry.is_object()) continue;
      userInfoMode doctor = base::kv::from<userInfoMode>(entry);
      // A doctor without a usable id could be neither asked nor opened.
      if (CircleFeed::isServerId(doctor.userid)) doctors.push_back(std::move(doctor));
    }
  return Answer::accepted(std::move(doctors));
}

// ---- The notices ----

namespace {
using Notices = std::vector<NOTInformation>;

// A notices command's parameters up to the feed's type; what the command adds, then the sign.
struct NoticeRequest {
  base::Value parameters = base::Value::object();
  // Kept apart from the parameters until postNotices adds it, so that a command can put its own
  // fields in before the sign.
  std::string sign;
};

// The sign is fixed here from the user value and the feed's type, for example "571". Fields a
// command adds later, such as the page, are therefore not covered by it.
NoticeRequest noticeRequest(const char* command, CircleApi::Feed feed) {
  const CircleApi::Frame sent = CircleApi::frame({typeText(feed)});
  NoticeRequest request;
  request.parameters["a"] = "dcMsg";
  request.parameters["m"] = command;
  request.parameters["userid"] = sent.userid;
  request.parameters["bind"] = sent.bind;
  request.parameters["type"] = typeText(feed);
  request.sign = sent.sign;
  return request;
}

// The last step for both notice commands. It takes the request by value because it still adds the
// sign, and a field has to be in the request before this call.
void postNotices(NoticeRequest request, ApiDone<Notices> done) {
  request.parameters["sign"] = request.sign;
  ApiOperationManager::manager()->POST(kIndex, request.parameters,
                                       ApiReply::answering<Notices>(done,
                                                                    [](const base::Value& reply) {
                                                                      auto notices = CircleApi::noticesFrom(reply);
                                                                      // No list at all is refused, while an empty list is
                                                                      // accepted with no notices.
                                                                      if (!notices)
                                                                        return ApiAnswer<Notices>::refused("", true);
                                                                      return ApiAnswer<Notices>::accepted(
                                                                          std::move(*notices));
                                                                    }),
                                       ApiReply::failing(done));
}
}  // namespace

std::optional<std::vector<NOTInformation>> CircleApi::noticesFrom(const base::Value& reply) {
  const base::Value& list = base::member(reply, "list");
  if (!list.is_array()) return std::nullopt;
  Notices notices;
  // Items that are no objects are left out, so the result can be shorter than the reply's list.
  for (const base::Value& item : list)
    if (item.is_object()) notices.push_back(base::kv::from<NOTInformation>(item));
  return notices;
}

void CircleApi::messageList(Feed feed, ApiDone<std::vector<NOTInformation>> done) {
  postNotices(noticeRequest("message_list", feed), std::move(done));
}

void CircleApi::myMessage(Feed feed, int page, bool unread, ApiDone<std::vector<NOTInformation>> done) {
  NoticeRequest request = noticeRequest("my_message", feed);
  request.parameters["page"] = page;
  // The field is present only for unread notices; otherwise it is left out rather than sent as 0.
  if (unread) request.parameters["unread"] = 1;
  postNotices(std::move(request), std::move(done));
}

// ---- Publishing ----

void CircleApi::dynamicAdd(const std::string& pid, const NewPost& post, ApiDone<bool> done) {
  // Uses the `pid` passed in, not userValue(), so an empty one leaves just the type: "" + "2" =
  // "2", against "572" for the doctor "57". The content, the pictures and the share are not
  // signed.
  const std::string bind = pid + typeText(post.feed);
  base::Value parameters = base::Value::object();
  parameters["a"] = "dynamic";
  parameters["m"] = "dynamic_add";
  parameters["userid"] = pid;
  parameters["bind"] = bind;
  parameters["type"] = typeNumber(post.feed);
  parameters["sign"] = ApiSign::bind(bind);
  parameters["content"] = post.content;
  // An anonymous post's `image` is an empty list: no part at all.
  if (post.feed == Feed::RealName) parameters["image"] = "";
  // The share only adds its own fields; it doesn't set the type or `image`, which depend on
  // `feed`. A share must therefore come with `feed` left at RealName.
  if (post.share) {
    parameters["source"] = kFromShare;
    parameters["share_source"] = post.share->itemId.empty() ? kSourceWithoutItem : kSourceWithItem;
    parameters["share_link"] = post.share->link;
    parameters["share_img"] = post.share->imageUrl;
    parameters["share_title"] = post.share->title;
  }
  // The request is sent from the callback, after the pictures are encoded. The parameters and
  // `done` are moved into it because this function may have returned by then.
  ApiSessionManager::encodePictures(
      post.pictures, kPictureQuality, "",
      [parameters = std::move(parameters), done = std::move(done)](std::optional<ApiSessionManager::Parts> parts) {
        // Without encoded parts nothing is posted, and the caller gets a failure instead of a post
        // that lacks its pictures. `done` is called directly here, so it is checked first.
        if (!parts) {
          if (done) done(ApiAnswer<bool>::failed());
          return;
        }
        // This call needs the full address, so the base URL is put in front of the path; the other
        // commands pass the path alone.
        ApiOperationManager::manager()->POST(
            base::Settings::shared().apiBaseURL() + std::string(ApiPaths::kIndex), parameters, std::move(*parts),
            ApiReply::answering<bool>(done, [](const base::Value&) { return ApiAnswer<bool>::accepted(true); }),
            ApiReply::failing(done));
      });
}
