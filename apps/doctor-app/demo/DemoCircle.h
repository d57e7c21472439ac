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
// Posts, comments, praises, notices and their counts are kept in the demo's store (section
// "circle") after each change, so a later run on the same home goes on from them; a change the
// store cannot keep is taken back and answered DemoStore::notKept(). The seed files are read
// at the first request of a home that holds none of it.
// A post, comment notice or comment the demo takes keeps the moment it was taken on the
// application's clock (DemoDay): a post's `createtime` and a notice's `nomalDate` show its age
// now ("刚刚", "N小时前", its date).
// Publishes ("dynamic_add", multipart): a post of a demo account on top of its feed, with up to nine pictures of the parts "Filedata1" ... kept in the uploads
// folder (and a small copy of each for the grid); a blank text is refused unless the post
// shares a link (`source` 3), and so is a real-name post or share from an account whose
// profile is not complete enough (`is_doctor` "0"); a post whose pictures the server's disk
// cannot take is answered DemoStore::notKept(), none of it kept.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <filesystem>
#include <functional>

#include "base/Value.h"
#include "net/DemoServer.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}
class DemoAccounts;
class DemoContacts;
class DemoStore;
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
  // The feeds in the section: each post a member by its id, the oldest first.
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

  // The anonymous feed a kept section holds (section(kSection) of the store), the newest first, as
  // the circle reads it at its start; empty when the section keeps none.
  static std::vector<base::Value> keptAnonymousPosts(const base::Value& section);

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
  // Takes the state from the store, or else from the seeds, once.
  void ready();
  void load();
  // Keeps the state in the store; false when it cannot be kept. Under the lock.
  bool save();
  // One seeded post as the asker `viewer` sees it; an anonymous one names its author, its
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
  // One seeded comment of the post `postId` as `viewer` sees it; under the post's anonymous
  // names (DemoWriters) in the anonymous feed.
  std::optional<base::Value> commentEntry(const base::Value& comment, const std::string& viewer,
                                          const std::string& postId, bool anonymous) const;
  std::optional<base::Value> page(const std::vector<base::Value>& posts, const net::form::Pairs& parameters,
                                  const std::string& viewer, bool anonymous) const;
  // How many posts of `ids` (newest first) are newer than `newest`.
  static long long newerThan(const std::vector<long long>& ids, const std::string& newest);
  // The post `id` of either feed, under the lock; null when there is none. `realName` tells
  // which feed holds it.
  base::Value* postWithId(const std::string& id, bool* realName = nullptr);
  // The post holding the comment `id` and the comment's place in it.
  base::Value* postWithComment(const std::string& id, std::size_t* at);
  // Gives every seeded comment its lasting id.
  void numberComments(std::vector<base::Value>& posts);
  // One more unread notice of its feed for `pid`, listed first among the new ones.
  void countNotice(const std::string& pid, bool realName, base::Value notice);

  std::shared_ptr<DemoStore> store_;
  std::shared_ptr<DemoAccounts> accounts_;
  std::shared_ptr<DemoContacts> contacts_;
  std::shared_ptr<DemoWriters> writers_;
  std::string rootURL_;
  Seed postsSeed_;
  Seed noticesSeed_;
  std::once_flag loaded_;
  std::vector<base::Value> realName_;
  std::vector<base::Value> anonymous_;
  std::mutex mutex_;
  std::map<std::string, Unread> unread_;  // by pid; an account not here has the first counts
  std::vector<long long> realNamePosts_;
  std::vector<long long> anonymousPosts_;
  long long lastCommentId_ = 0;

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
  struct Notices {
    std::vector<base::Value> fresh;
    std::vector<base::Value> read;
    // How many of `read` the last "message_list" gave as new.
    std::size_t justRead = 0;
  };
  // One seeded notice as its reply item for `viewer`: the author (in the anonymous feed as
  // anonymousPerson names him) and the text of its post.
  std::optional<base::Value> noticeItem(const base::Value& notice, bool realName, const std::string& viewer);
  // Replaces the notices of the doctors `notices` names (as seeded or kept); under the lock.
  void takeNotices(const base::Value& notices);
  std::map<std::string, std::pair<Notices, Notices>> notices_;  // by pid: real-name, anonymous
  // The composer's publishing.
  std::filesystem::path pictureFolder_;
  std::string servedPath_;
  long long lastPostId_ = 0;

  // A server keeps what it accepts before it answers: a change of the circle is taken back
  // when the store cannot keep it, and the route answers DemoStore::notKept().
  struct Snapshot {
    std::vector<base::Value> realName;
    std::vector<base::Value> anonymous;
    std::map<std::string, Unread> unread;
    std::vector<long long> realNamePosts;
    std::vector<long long> anonymousPosts;
    long long lastCommentId = 0;
    std::map<std::string, std::pair<Notices, Notices>> notices;
    long long lastPostId = 0;
  };
  // The state as it stands, under the lock.
  Snapshot snapshot() const;
  // Keeps the state in the store, or, when it cannot be kept, puts it back as it was `before`;
  // whether it was kept. Under the lock.
  bool keepOrUndo(Snapshot before);
};
