#pragma once
// The circle's commands of the API server, one function per command: typed arguments in,
// the parameters in the server's order with their sign, and one answer on the main run loop.
// Every circle request carries the same frame: the user value in `userid` (the signed-in
// doctor's or student's pid, "0" for a visitor), `bind` (the user value followed by the
// command's own values as text) and `sign` (the MD5 of `bind` and the API key).

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "Circle/NOTInformation.h"
#include "Circle/NiMode.h"
#include "Circle/RelaNameDetailMode.h"
#include "Circle/RelaNameMode.h"
#include "Circle/messageMode.h"
#include "Circle/userInfoMode.h"
#include "Tool/ApiAnswer.h"
#include "base/Value.h"

namespace ui {
class Image;
}

class CircleApi {
 public:
  // The frame's values of one request.
  struct Frame {
    std::string userid;
    std::string bind;
    std::string sign;
  };
  // The user value at this moment, then `bindValues` in the command's order.
  static Frame frame(std::initializer_list<std::string_view> bindValues = {});
  // The pid of the signed-in doctor or student; "0" for a visitor.
  static std::string userValue();

  // The counters of both feeds and the doctor they suggest.
  struct Unread {
    // Whether the reply carried a `message` object; without one the counters are cleared.
    bool hasMessage = false;
    messageMode message;
    userInfoMode user;
  };
  // "dynamic"/"dynamic_new" of the circle screen, a POST: the unread notices and new posts
  // since the newest posts `oldid` (real-name) and `noldid` (anonymous) each feed shows, "0"
  // for none. Accepted with the counters of a `code` 0 reply.
  static void dynamicNew(const std::string& oldid, const std::string& noldid, ApiDone<Unread> done);
  static Unread unreadFrom(const base::Value& reply);

  // "dynamic"/"dynamic_new" of the services tab, a POST through the session client bound to
  // the doctor's pid alone: the unread notices of both feeds.
  static void circleUnread(ApiDone<messageMode> done);

  // Which feed a request is for: the type value it sends.
  enum class Feed { RealName, Anonymous };

  // One page of a feed as a list reply brings it.
  struct FeedPage {
    // The whole reply as it came, nulls kept: what the feed keeps offline.
    base::Value reply;
    // `list` was missing, null or no array: the server has no page to give.
    bool noList = false;
    std::vector<RelaNameMode> posts;
    messageMode message;
  };
  // A list reply made into its page; entries that are no object make no post.
  static FeedPage feedPageFrom(const base::Value& reply);

  // "dynamic"/"dynamic_list": page `page` of the public feed. The real-name feed sends
  // `type` 1 and `oldid` ("0" when empty); the anonymous one `type` "2" after `page` and
  // `noldid` as given. Accepted with the page of a `code` 0 reply.
  static void dynamicList(Feed feed, int page, const std::string& oldid, ApiDone<FeedPage> done);
  // "dynamic"/"my_dynamic": one doctor's posts. Real-name: the posts of `pid` as the
  // signed-in user sees them (`touserid`), bound to `pid`; anonymous: the signed-in user's
  // own, with `noldid` = `oldid`. Accepted with the page of a `code` 0 reply.
  static void myDynamic(Feed feed, const std::string& pid, int page, const std::string& oldid,
                        ApiDone<FeedPage> done);

  // What a comment names: the writer, the doctor answered ("" for none), the post, the
  // text, the comment answered ("" for none).
  struct Comment {
    std::string userid;
    std::string touserid;
    std::string dynamicid;
    std::string content;
    std::string commentid;
  };
  // "comment"/"comment": a comment or a reply. Accepted with the new comment's id; a reply
  // whose `list` is null is refused.
  static void comment(Feed feed, const Comment& comment, ApiDone<std::string> done);
  // "comment"/"comment_del": deletes the signed-in doctor's comment `id`.
  static void commentDel(const std::string& id, ApiDone<bool> done);
  // "praise"/"praise": praises the post `dynamicid` by `touserid`, or its comment
  // `commentid` ("" for the post itself, sent as 0), or takes the praise back.
  static void praise(Feed feed, const std::string& dynamicid, const std::string& touserid,
                     const std::string& commentid, ApiDone<bool> done);
  // "dynamic"/"dynamic_del": deletes the signed-in doctor's post `dynamicid`.
  static void dynamicDel(const std::string& dynamicid, ApiDone<bool> done);

  // A post's page as its detail reply gives it, with the asking doctor's anonymous identity.
  struct Detail {
    RelaNameDetailMode post;
    NiMode niMode;
  };
  // "dynamic"/"dynamic_row": the post `dynamicid` with its praisers and first comments, bound
  // to the user value and the id. Accepted with a `code` 0 reply whose `data` is an object.
  static void dynamicRow(const std::string& dynamicid, ApiDone<Detail> done);
  // A page of a post's comments, and whether the reply held a list of them at all (one without
  // says nothing of them).
  struct CommentPage {
    std::vector<CommentSecondModel> comments;
    bool listed = false;
  };
  // "comment"/"comment_page": page `page` of the post's comments, bound to `bindId` alone.
  // Accepted with the comments of a `code` 0 reply (a missing or null `list` brings none).
  static void commentPage(const std::string& dynamicid, const std::string& bindId, int page,
                          ApiDone<CommentPage> done);

  // A link card shared into the real-name feed.
  struct SharedLink {
    std::string link;
    std::string imageUrl;
    std::string title;
    // The item's id; only whether there is one is sent.
    std::string itemId;
  };
  // A post as the composer sends it: a real-name or an anonymous post, or a share (a link
  // card, always real-name), with its text and pictures.
  struct NewPost {
    Feed feed = Feed::RealName;
    std::string content;
    std::optional<SharedLink> share;
    std::vector<std::shared_ptr<const ui::Image>> pictures;
  };
  static constexpr double kPictureQuality = 0.75;
  // "dynamic"/"dynamic_add" by the doctor `pid` ("" for none), a multipart POST to the
  // absolute address of the API: the fields, bound to `pid` and the type, then the
  // pictures as JPEG at quality 0.75 (encoded off the main thread) in the parts
  // "Filedata1", "Filedata2" ... in order. A real-name post and a share send an empty
  // `image`; a share adds `source` 3 and the card. Accepted with a `code` 0 reply.
  static void dynamicAdd(const std::string& pid, const NewPost& post, ApiDone<bool> done);

  // ---- The lists of doctors ----
  // "doctor"/"doctor_list_all": page 1 of the doctors of the list `type` ("1" those the circle
  // suggests, any other the visitors of the doctor's profile), bound to the user value and
  // `type`. Accepted with the doctors of a `code` 0 reply (see doctorListOf).
  static void doctorListAll(const std::string& type, ApiDone<std::vector<userInfoMode>> done);
  // One doctor per object of `data` whose `userid` is an id as the server gives them, in the
  // reply's order: a missing or null `data` lists nobody, any other `data` that is no list
  // is refused as a bad reply.
  static ApiAnswer<std::vector<userInfoMode>> doctorListOf(const base::Value& reply);

  // ---- The notices ----
  // The notices of a reply's `list`, its objects in order; nothing when `list` is missing,
  // null or no list.
  static std::optional<std::vector<NOTInformation>> noticesFrom(const base::Value& reply);
  // "dcMsg"/"message_list": the new notices of the feed, bound to the user value and the
  // feed's type. Accepted with the notices of a `code` 0 reply; one without a list of them
  // is refused without words.
  static void messageList(Feed feed, ApiDone<std::vector<NOTInformation>> done);
  // "dcMsg"/"my_message": page `page` of the earlier notices, with `unread` 1 when `unread`
  // (the list opened from the circle); otherwise as messageList.
  static void myMessage(Feed feed, int page, bool unread, ApiDone<std::vector<NOTInformation>> done);
};
