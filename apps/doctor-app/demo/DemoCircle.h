#pragma once
// The doctors' circle of the embedded demo server: each feed's posts, seeded from
// Resources/demo/circle/posts.json (real-name ones by the colleagues of DemoContacts and the
// demo doctor, 23 of them; 12 anonymous ones) with their pictures under static/circle/, and
// each account's unread notices, 70 of the real-name and 45 of the anonymous feed to begin
// with.
// Answers the feeds ("dynamic_list": 10 posts a page, newest first, an empty list past the
// end, the counters as "dynamic_new" gives them) and one doctor's posts ("my_dynamic":
// real-name, the posts of `userid` as `touserid` sees them; anonymous, the asker's own), each
// post with the asker's praise (`is_praise`), the author's relation to the asker ("2" a
// friend, "0" anybody else), its latest five comments (newest last) and its praisers
// (newest first). The anonymous feed names nobody: in its posts, pages, comments, praises and
// notices each doctor is his anonymous name in that post (DemoWriters), with no picture,
// hospital or department, and the handle that stands for him there in place of his id (to
// the reader himself, his own id, so that the application knows what is his); a comment that
// answers a handle goes to the doctor it stands for.
// Answers the unread counters ("dynamic_new"): the notices, how many posts are newer than the
// newest each feed shows (`oldid`, `noldid`; none for "0" or nothing), whether the asking
// doctor's profile is complete enough for a real-name post (`is_doctor`: a doctor's name,
// title, hospital and department, a student's name, school and major), and the colleague it
// suggests, 刘洋. A visitor ("0") and an unknown doctor get no counts and `is_doctor` "0".
// Takes part in the feeds, keeping the state per doctor and post:
// "praise" turns the asker's praise of a post (`commentid` 0) or of a comment over;
// "comment" stores a comment or a reply (a blank one is refused) with a new `commentid` and
// leaves one more unread notice for the post's author and the doctor answered (not for the
// writer), listed first among their new notices; "comment_del" and "dynamic_del" delete only
// the asker's own comment or post and answer anybody else with `code` -1 and "请勿非法操作".
// Posts, comments, praises, notices and their counts are kept in the demo's store, so a later run
// on the same home goes on from them: each post, comment and notice an entry of the store's long
// lists, a page read from them a page at a time and a change writing the entries it changed, in
// one transaction with the counts it changes (section "circle"), so that a page costs a page and
// a change the change, however many posts are kept; a change the store cannot keep is answered
// DemoStore::notKept(), nothing of it kept. The seed files are read, and written into the store,
// at the first request of a home that holds none of it; a circle an earlier version kept whole
// in the section is written into the lists likewise, once, as it was kept. A request that finds
// them not yet written and cannot write them is answered DemoStore::notKept(), and the next one
// tries again.
// A post, comment notice or comment the demo takes keeps the moment it was taken on the
// application's clock (DemoDay): a post's `createtime` and a notice's `nomalDate` show its age
// now ("刚刚", "N小时前", its date).
// Publishes ("dynamic_add", multipart): a post of a demo account on top of its feed, with up to nine pictures of the parts "Filedata1" ... kept in the uploads
// folder (and a small copy of each for the grid); a blank text is refused unless the post
// shares a link (`source` 3), and so is a real-name post or share from an account whose
// profile is not complete enough (`is_doctor` "0"); a post whose pictures the server's disk
// cannot take is answered DemoStore::notKept(), none of it kept.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <filesystem>
#include <functional>

#include "base/Value.h"
#include "demo/DemoStore.h"
#include "net/DemoServer.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}
class DemoAccounts;
class DemoContacts;
class DemoWriters;

class DemoCircle {
 public:
  static constexpr const char* kUnreadRoute = "index.interface.php?a=dynamic&m=dynamic_new";
  static constexpr const char* kListRoute = "index.interface.php?a=dynamic&m=dynamic_list";
  static constexpr const char* kOwnRoute = "index.interface.php?a=dynamic&m=my_dynamic";
  static constexpr const char* kPraiseRoute = "index.interface.php?a=praise&m=praise";
  static constexpr const char* kCommentRoute = "index.interface.php?a=comment&m=comment";
  static constexpr const char* kCommentDelRoute = "index.interface.php?a=comment&m=comment_del";
  static constexpr const char* kDynamicDelRoute = "index.interface.php?a=dynamic&m=dynamic_del";
  static constexpr const char* kDetailRoute = "index.interface.php?a=dynamic&m=dynamic_row";
  static constexpr const char* kCommentPageRoute = "index.interface.php?a=comment&m=comment_page";
  static constexpr const char* kRefusal = "请勿非法操作";
  static constexpr const char* kBlankComment = "评论内容不能为空";
  static constexpr const char* kPostsFile = "circle/posts.json";
  static constexpr int kPageSize = 10;
  static constexpr int kShownComments = 5;
  static constexpr const char* kSection = "circle";
  // The feeds as an earlier version kept them in the section: each post a member by its id, the
  // oldest first.
  static constexpr const char* kRealNameFeed = "realNameFeed";
  static constexpr const char* kAnonymousFeed = "anonymousFeed";
  static constexpr int kRealNameUnread = 70;
  static constexpr int kAnonymousUnread = 45;
  static constexpr const char* kSuggested = "10004";

  // `posts`: the seed file's contents; `rootURL`: the running server's, for the pictures.
  DemoCircle(std::shared_ptr<DemoStore> store, std::shared_ptr<DemoAccounts> accounts,
             std::shared_ptr<DemoContacts> contacts = nullptr, const base::Value& posts = {},
             std::string rootURL = {});
  // The seeds as functions that read them, called once, at the first request, and only when
  // the store holds no state of the circle.
  using Seed = std::function<base::Value()>;
  DemoCircle(std::shared_ptr<DemoStore> store, std::shared_ptr<DemoAccounts> accounts,
             std::shared_ptr<DemoContacts> contacts, Seed posts, Seed notices, std::string rootURL);

  static std::shared_ptr<DemoCircle> install(net::DemoServer& server, std::shared_ptr<DemoStore> store,
                                             std::shared_ptr<DemoAccounts> accounts,
                                             std::shared_ptr<DemoContacts> contacts,
                                             std::filesystem::path uploads = {});

  // The replies. They run on the server's threads.
  base::Value unreadReply(const net::form::Pairs& parameters);
  base::Value listReply(const net::form::Pairs& parameters);
  base::Value ownReply(const net::form::Pairs& parameters);
  base::Value praiseReply(const net::form::Pairs& parameters);
  base::Value commentReply(const net::form::Pairs& parameters);
  base::Value commentDelReply(const net::form::Pairs& parameters);
  base::Value dynamicDelReply(const net::form::Pairs& parameters);
  // A post's page: the post with its first comments, oldest first; and later comment pages.
  base::Value detailReply(const net::form::Pairs& parameters);
  base::Value commentPageReply(const net::form::Pairs& parameters);

  // The anonymous posts `store` keeps, the newest first, without their comments; empty when it
  // keeps none (before the circle is written into its lists too).
  static std::vector<base::Value> keptAnonymousPosts(const DemoStore& store);
  // The texts of the comments and replies the doctor `userid` wrote on the post `postId`, the
  // newest first, as `store` keeps them; none before the circle is written into its lists.
  static std::vector<std::string> keptCommentsBy(const DemoStore& store, const std::string& postId,
                                                 const std::string& userid);

  // Whether the records of an account make a profile complete enough for a real-name post.
  static bool isCompleteProfile(const base::Value& doctor, const base::Value& personal);

  // The composer's publishing.
  static constexpr const char* kAddRoute = "index.interface.php?a=dynamic&m=dynamic_add";
  static constexpr const char* kBlankPost = "发表内容不能为空";
  static constexpr const char* kProfileIncomplete = "请先完善个人资料";
  static constexpr int kMostPictures = 9;
  static constexpr int kSmallSide = 200;
  // Pictures of new posts are kept in `folder`, served under `servedPath`.
  void keepPicturesIn(std::filesystem::path folder, std::string servedPath);
  base::Value addReply(const net::form::Pairs& parameters, const std::vector<net::DemoServer::Upload>& files);

 private:
  struct Unread {
    long long realName = kRealNameUnread;
    long long anonymous = kAnonymousUnread;
  };
  // Whether the circle's state is in the store's lists; writes it in (from the seeds, or as an
  // earlier version kept it) when it is not, and false when it cannot.
  bool written();
  // An account's unread counts as the section keeps them (under "unread"); and kept so in it.
  static Unread unreadIn(const base::Value& counts);
  static void keepUnread(base::Value& circle, const std::string& pid, Unread counts);
  // One kept post as the asker `viewer` sees it; an anonymous one names its author, its
  // commenters and its praisers as anonymousPerson does. Nothing when an anonymous name dealt
  // for it cannot be kept, nor for those that call these below: the reply is then
  // DemoStore::notKept().
  std::optional<base::Value> entry(const base::Value& post, const std::string& viewer, bool anonymous) const;
  base::Value author(const std::string& userid) const;
  // The thread of the anonymous names and handles of the post `postId` (DemoWriters).
  static std::string threadOf(const std::string& postId);
  // `userid` as `viewer` sees him in the anonymous post `postId`: his anonymous name there, no
  // picture, and the handle that stands for him there, or, to himself, his own id.
  std::optional<base::Value> anonymousPerson(const std::string& userid, const std::string& viewer,
                                             const std::string& postId) const;
  // One kept comment of the post `postId` as `viewer` sees it; under the post's anonymous
  // names (DemoWriters) in the anonymous feed.
  std::optional<base::Value> commentEntry(const base::Value& comment, const std::string& viewer,
                                          const std::string& postId, bool anonymous) const;
  // `posts` as `viewer` sees them.
  std::optional<base::Value> page(const std::vector<base::Value>& posts, const std::string& viewer,
                                  bool anonymous) const;
  // The comments of the post `postId` from the `first`, a page of them, as `viewer` sees them;
  // nothing when an anonymous name dealt for them cannot be kept.
  std::optional<base::Value> commentList(const std::string& postId, const std::string& viewer, std::size_t first,
                                         bool anonymous) const;
  // The notices of `pid`'s feed (`realName` or the anonymous), `count` from the `first`; nothing
  // when one cannot be told.
  std::optional<base::Value> noticeList(const std::string& pid, bool realName, std::size_t first,
                                        std::size_t count);
  // The place of the first post, comment or notice of the page a request asks for.
  static std::size_t firstOnPage(const net::form::Pairs& parameters, std::size_t pageSize = kPageSize);
  // How many posts of a feed are newer than `newest`.
  long long newerThan(bool realName, const std::string& newest) const;
  // Gives every seeded comment its lasting id.
  static void numberComments(std::vector<base::Value>& posts);
  // Within a change: one more unread notice of its feed for `pid`, listed first among the new
  // ones.
  static void countNotice(DemoStore::Sections& sections, const std::string& pid, bool realName, base::Value notice);

  std::shared_ptr<DemoStore> store_;
  std::shared_ptr<DemoAccounts> accounts_;
  std::shared_ptr<DemoContacts> contacts_;
  std::shared_ptr<DemoWriters> writers_;
  std::string rootURL_;
  Seed postsSeed_;
  Seed noticesSeed_;
  // One change at a time, each made on what the one before it left.
  std::mutex mutex_;
  std::atomic<bool> written_ = false;

  // ---- The lists of doctors ----
 public:
  static constexpr const char* kDoctorListRoute = "index.interface.php?a=doctor&m=doctor_list_all";
  // "doctor_list_all": the colleagues of type 1 (those the circle suggests: 刘洋, 黄敏, 孙磊) or
  // of any other type (the visitors of the asker's profile: 张伟, 刘洋), each with the
  // asker's relation: "2" friends, "3" the asker's request waits, "4" the colleague's
  // request waits for the asker, "0" anybody else and for a visitor.
  base::Value doctorListReply(const net::form::Pairs& parameters) const;

  // ---- The notices ----
 public:
  static constexpr const char* kNoticesRoute = "index.interface.php?a=dcMsg&m=message_list";
  static constexpr const char* kEarlierNoticesRoute = "index.interface.php?a=dcMsg&m=my_message";
  static constexpr const char* kNoticesFile = "circle/notices.json";
  static constexpr int kNoticesPageSize = 10;

  // Gives doctors their notices: {"PID": {"realName": {"new": [...], "read": [...]},
  // "anonymous": {...}}}, each list newest first, each notice with the `userid` of its
  // author, `type`, `content`, the `dynamicid` of its post and `nomalDate`.
  void seedNotices(const base::Value& seed);
  // "message_list": the asker's new notices of `type` (newest first), which are read from
  // then on, and that kind's unread count becomes 0.
  base::Value noticesReply(const net::form::Pairs& parameters);
  // "my_message": page `page` of the asker's read notices of `type`, newest first; with
  // `unread` 1 (the list that showed the new ones) without those the last "message_list" gave.
  base::Value earlierNoticesReply(const net::form::Pairs& parameters);

 private:
  // One kept notice as its reply item for `viewer`: the author (in the anonymous feed as
  // anonymousPerson names him) and the text of its post.
  std::optional<base::Value> noticeItem(const base::Value& notice, bool realName, const std::string& viewer);
  // The composer's publishing.
  std::filesystem::path pictureFolder_;
  std::string servedPath_;
};
