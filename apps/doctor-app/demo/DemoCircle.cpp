#include "demo/DemoCircle.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/CheckedNumber.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Settings.h"
#include "base/Storage.h"
#include "ui/Image.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoContacts.h"
#include "demo/DemoDay.h"
#include "demo/DemoSession.h"
#include "demo/DemoSign.h"
#include "demo/DemoStore.h"
#include "demo/DemoText.h"
#include "demo/DemoWriters.h"
#include "net/DemoServer.h"

namespace {

constexpr const char* kVisitor = "0";
// Kept with a post or notice the demo took: the moment it was taken, in seconds since 1970.
constexpr const char* kTaken = "taken";

// When a post or notice was made, as shown: the age of the moment the demo took it, else the
// text it was seeded with under `key`.
std::string stampOf(const base::Value& entry, const char* key) {
  const base::Value& taken = base::member(entry, kTaken);
  return taken.is_number() ? DemoDay::age(taken.get<double>()) : base::stringMember(entry, key);
}
// The identities (`isdoctor`) of a student's account, as the application reads them: 12 not yet
// certified, 13 under review or refused, 14 certified.
constexpr int kFirstStudentState = 12;
constexpr int kLastStudentState = 14;
// The longest post id a request may name.
constexpr std::size_t kLongestId = 18;
// New comments are numbered from here on, past every seeded one.
constexpr long long kFirstNewComment = 900000;

constexpr const char* kPictures[] = {"ecg", "clinic", "ward", "lecture"};
constexpr const char* kPictureFolder = "demo-server:/static/circle/";
constexpr const char* kFriendRelation = "2";
constexpr const char* kStrangerRelation = "0";
// Where the pictures of new posts are served, beside the demo's uploads.
constexpr const char* kUploadsPath = "demo/uploads";
constexpr const char* kShareSource = "3";
// The notices a comment leaves for the post's author and the doctor answered.
constexpr const char* kCommentNotice = "2";
constexpr const char* kCommentedPost = "评论了你的动态：";
constexpr const char* kAnswered = "回复了你：";

// The ids of `posts`, in their order.
std::vector<long long> idsOf(const std::vector<base::Value>& posts) {
  std::vector<long long> ids;
  for (const base::Value& post : posts) ids.push_back(base::integerValue(base::member(post, "id")));
  return ids;
}

std::vector<base::Value> postsOf(const base::Value& seed, const char* feed) {
  std::vector<base::Value> posts;
  const base::Value& list = base::member(seed, feed);
  if (list.is_array())
    for (const base::Value& post : list)
      if (post.is_object()) posts.push_back(post);
  return posts;
}

// A feed as the store keeps it: each post a member by its id, the oldest first, so that a new
// post is a row more and a change of one post writes that post alone.
base::Value keptFeed(const std::vector<base::Value>& posts) {
  base::Value kept = base::Value::object();
  for (auto post = posts.rbegin(); post != posts.rend(); ++post) {
    std::string key = base::stringMember(*post, "id");
    if (key.empty() || kept.contains(key)) key = "#" + std::to_string(kept.size());
    kept[key] = *post;
  }
  return kept;
}

// The feed kept as keptFeed() keeps it, newest first; or as an earlier version kept it, one list
// newest first. Nothing when the section holds neither.
std::optional<std::vector<base::Value>> feedIn(const base::Value& section, const char* feed, const char* list) {
  const base::Value& kept = base::member(section, feed);
  if (kept.is_object()) {
    std::vector<base::Value> posts;
    for (const auto& [key, post] : kept.items())
      if (post.is_object()) posts.push_back(post);
    std::reverse(posts.begin(), posts.end());
    return posts;
  }
  if (base::member(section, list).is_array()) return postsOf(section, list);
  return std::nullopt;
}

std::string value(const net::form::Pairs& parameters, const char* name) {
  const std::string* found = net::form::find(parameters, name);
  return found ? *found : std::string();
}

bool filled(const base::Value& record, const char* key) { return !DemoText::isBlank(base::stringMember(record, key)); }

}  // namespace

DemoCircle::DemoCircle(std::shared_ptr<DemoStore> store, std::shared_ptr<DemoAccounts> accounts,
                       std::shared_ptr<DemoContacts> contacts, const base::Value& posts, std::string rootURL)
    : store_(std::move(store)),
      accounts_(std::move(accounts)),
      contacts_(std::move(contacts)),
      writers_(std::make_shared<DemoWriters>(store_, accounts_)),
      rootURL_(std::move(rootURL)),
      postsSeed_([posts] { return posts; }) {}

DemoCircle::DemoCircle(std::shared_ptr<DemoStore> store, std::shared_ptr<DemoAccounts> accounts,
                       std::shared_ptr<DemoContacts> contacts, Seed posts, Seed notices, std::string rootURL)
    : store_(std::move(store)),
      accounts_(std::move(accounts)),
      contacts_(std::move(contacts)),
      writers_(std::make_shared<DemoWriters>(store_, accounts_)),
      rootURL_(std::move(rootURL)),
      postsSeed_(std::move(posts)),
      noticesSeed_(std::move(notices)) {}

void DemoCircle::numberComments(std::vector<base::Value>& posts) {
  for (base::Value& post : posts) {
    base::Value& comments = post["comments"];
    if (!comments.is_array()) comments = base::Value::array();
    for (std::size_t i = 0; i < comments.size(); ++i) {
      if (!comments[i].is_object()) continue;
      comments[i]["id"] = base::stringMember(post, "id") + "0" + std::to_string(i + 1);
    }
  }
}

std::shared_ptr<DemoCircle> DemoCircle::install(net::DemoServer& server, std::shared_ptr<DemoStore> store,
                                                std::shared_ptr<DemoAccounts> accounts,
                                                std::shared_ptr<DemoContacts> contacts,
                                                std::filesystem::path uploads) {
  // The seed files are read when the circle is first asked, unless the store has its state.
  const auto seed = [folder = server.folder()](const char* file) {
    return [path = folder / file] {
      const std::optional<std::string> text = base::files::read(path);
      base::Value parsed = text ? base::parseJson(*text) : base::Value();
      return parsed.is_discarded() ? base::Value() : parsed;
    };
  };
  const DemoSession session(accounts);
  auto circle = std::make_shared<DemoCircle>(std::move(store), std::move(accounts), std::move(contacts),
                                             seed(kPostsFile), seed(kNoticesFile), server.rootURL());
  // Every circle request signs its `bind`, which begins with the id it names (the asker's, or
  // the doctor whose real-name posts it lists): one whose sign is not that of its bind, or whose
  // bind does not begin with that id, is refused before anything of anybody's is answered. A
  // page of a post's comments signs the post alone.
  const auto signedFor = [apiKey = base::Settings::shared().apiKey()](const net::form::Pairs& p, bool namesId) {
    const std::string bind = value(p, "bind");
    return DemoSign::holds(p, bind, apiKey) && (!namesId || bind.starts_with(value(p, "userid")));
  };
  const auto checked = [signedFor](net::DemoServer::Handler handler, bool namesId = true) {
    return [signedFor, handler = std::move(handler), namesId](const net::form::Pairs& p) {
      return signedFor(p, namesId) ? handler(p) : DemoSign::refusal();
    };
  };
  server.answer(kUnreadRoute, checked([circle](const net::form::Pairs& p) { return circle->unreadReply(p); }));
  server.answer(kListRoute, checked([circle](const net::form::Pairs& p) { return circle->listReply(p); }));
  // A doctor's anonymous posts are his alone to list; his real-name ones any reader's.
  server.answer(kOwnRoute, checked([circle, session](const net::form::Pairs& p) {
    const bool anonymous = value(p, "type") == "2";
    return anonymous && !session.doctor(p) ? DemoSession::refusal() : circle->ownReply(p);
  }));
  server.answer(kPraiseRoute, checked([circle](const net::form::Pairs& p) { return circle->praiseReply(p); }));
  server.answer(kCommentRoute, checked([circle](const net::form::Pairs& p) { return circle->commentReply(p); }));
  server.answer(kCommentDelRoute, checked([circle](const net::form::Pairs& p) { return circle->commentDelReply(p); }));
  server.answer(kDetailRoute, checked([circle](const net::form::Pairs& p) { return circle->detailReply(p); }));
  server.answer(kCommentPageRoute,
                checked([circle](const net::form::Pairs& p) { return circle->commentPageReply(p); }, false));
  server.answer(kDynamicDelRoute, checked([circle](const net::form::Pairs& p) { return circle->dynamicDelReply(p); }));
  // The lists of doctors.
  server.answer(kDoctorListRoute, checked([circle](const net::form::Pairs& p) { return circle->doctorListReply(p); }));
  // The notices.
  server.answer(kNoticesRoute, checked(session.guarded("userid", [circle](const net::form::Pairs& p) {
    return circle->noticesReply(p);
  })));
  server.answer(kEarlierNoticesRoute, checked(session.guarded("userid", [circle](const net::form::Pairs& p) {
    return circle->earlierNoticesReply(p);
  })));
  // Publishing.
  if (!uploads.empty()) circle->keepPicturesIn(std::move(uploads), kUploadsPath);
  server.answerUploads(kAddRoute, [circle, signedFor](const net::form::Pairs& p,
                                                      const std::vector<net::DemoServer::Upload>& files) {
    return signedFor(p, true) ? circle->addReply(p, files) : DemoSign::refusal();
  });
  return circle;
}

std::vector<base::Value> DemoCircle::keptAnonymousPosts(const base::Value& section) {
  return feedIn(section, kAnonymousFeed, "anonymous").value_or(std::vector<base::Value>{});
}

void DemoCircle::ready() {
  std::call_once(loaded_, [this] { load(); });
}

void DemoCircle::load() {
  const base::Value section = store_ ? store_->section(kSection) : base::Value();
  std::lock_guard lock(mutex_);
  const base::Value& unread = base::member(section, "unread");
  if (unread.is_object())
    for (const auto& [pid, counts] : unread.items()) {
      const base::Value& realName = base::member(counts, "sunread");
      const base::Value& anonymous = base::member(counts, "nunread");
      const auto realNameCount = realName.is_number_integer() ? base::checkedNumber<long long>(realName) : std::nullopt;
      const auto anonymousCount =
          anonymous.is_number_integer() ? base::checkedNumber<long long>(anonymous) : std::nullopt;
      if (!realNameCount || !anonymousCount) continue;
      unread_[pid] = {std::max(0LL, *realNameCount), std::max(0LL, *anonymousCount)};
    }
  // The feeds as the last run left them, or else as the seed has them.
  auto keptRealName = feedIn(section, kRealNameFeed, "realName");
  auto keptAnonymous = feedIn(section, kAnonymousFeed, "anonymous");
  if (keptRealName && keptAnonymous) {
    realName_ = std::move(*keptRealName);
    anonymous_ = std::move(*keptAnonymous);
    lastCommentId_ = std::max<long long>(0, base::integerValue(base::member(section, "lastCommentId")));
    lastPostId_ = std::max<long long>(0, base::integerValue(base::member(section, "lastPostId")));
  } else {
    const base::Value seed = postsSeed_ ? postsSeed_() : base::Value();
    realName_ = postsOf(seed, "realName");
    anonymous_ = postsOf(seed, "anonymous");
    numberComments(realName_);
    numberComments(anonymous_);
  }
  realNamePosts_ = idsOf(realName_);
  anonymousPosts_ = idsOf(anonymous_);
  const base::Value& notices = base::member(section, "notices");
  if (notices.is_object())
    takeNotices(notices);
  else if (noticesSeed_)
    takeNotices(noticesSeed_());
}

DemoCircle::Snapshot DemoCircle::snapshot() const {
  return {realName_, anonymous_, unread_, realNamePosts_, anonymousPosts_, lastCommentId_, notices_, lastPostId_};
}

bool DemoCircle::keepOrUndo(Snapshot before) {
  if (save()) return true;
  realName_ = std::move(before.realName);
  anonymous_ = std::move(before.anonymous);
  unread_ = std::move(before.unread);
  realNamePosts_ = std::move(before.realNamePosts);
  anonymousPosts_ = std::move(before.anonymousPosts);
  lastCommentId_ = before.lastCommentId;
  notices_ = std::move(before.notices);
  lastPostId_ = before.lastPostId;
  return false;
}

bool DemoCircle::save() {
  if (!store_) return true;
  base::Value unread = base::Value::object();
  for (const auto& [pid, counts] : unread_) unread[pid] = {{"sunread", counts.realName}, {"nunread", counts.anonymous}};
  const auto kept = [](const Notices& kind) {
    return base::Value{{"new", kind.fresh}, {"read", kind.read}, {"justRead", kind.justRead}};
  };
  base::Value notices = base::Value::object();
  for (const auto& [pid, kinds] : notices_)
    notices[pid] = {{"realName", kept(kinds.first)}, {"anonymous", kept(kinds.second)}};
  return store_->save(kSection, {{"unread", std::move(unread)},
                                 {kRealNameFeed, keptFeed(realName_)},
                                 {kAnonymousFeed, keptFeed(anonymous_)},
                                 {"lastCommentId", lastCommentId_},
                                 {"lastPostId", lastPostId_},
                                 {"notices", std::move(notices)}});
}

bool DemoCircle::isCompleteProfile(const base::Value& doctor, const base::Value& personal) {
  const int state = base::intValue(base::member(doctor, "isdoctor"));
  if (state >= kFirstStudentState && state <= kLastStudentState)
    return filled(personal, "realname") && filled(personal, "school") && filled(personal, "profession");
  return filled(personal, "realname") && filled(personal, "job") && filled(personal, "hospital") &&
         (filled(personal, "subject2") || filled(personal, "subject"));
}

long long DemoCircle::newerThan(const std::vector<long long>& ids, const std::string& newest) {
  if (newest.empty() || newest.size() > kLongestId ||
      !std::all_of(newest.begin(), newest.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  const long long shown = base::checkedNumber<long long>(newest, base::NumberReading::Integer).value_or(0);
  if (shown == 0) return 0;
  // The feed stands newest first, and not every id is newer than those under it (a banner's
  // post keeps the banner's id): a post listed counts what stands above it.
  if (const auto listed = std::find(ids.begin(), ids.end(), shown); listed != ids.end())
    return listed - ids.begin();
  // One that has gone counts the posts above the first that is no newer.
  const auto older = std::find_if(ids.begin(), ids.end(), [shown](long long id) { return id <= shown; });
  return older - ids.begin();
}

base::Value DemoCircle::unreadReply(const net::form::Pairs& parameters) {
  ready();
  const std::string pid = value(parameters, "userid");
  base::Value user = DemoContacts::colleagueProfile(kSuggested);
  user["relation"] = "0";
  std::optional<DemoAccounts::Records> records;
  if (pid != kVisitor && accounts_) records = accounts_->recordsOf(pid);
  base::Value message = base::Value::object();
  if (!records) {
    message = {{"sunread", 0}, {"is_doctor", "0"}, {"snew", 0}, {"nnew", 0}, {"nunread", 0}};
    return {{"code", 0}, {"msg", "获取成功"}, {"message", std::move(message)}, {"user", std::move(user)}};
  }
  Unread counts;
  std::pair<long long, long long> newer;
  {
    std::lock_guard lock(mutex_);
    if (auto found = unread_.find(pid); found != unread_.end()) counts = found->second;
    newer = {newerThan(realNamePosts_, value(parameters, "oldid")), newerThan(anonymousPosts_, value(parameters, "noldid"))};
  }
  message = {{"sunread", counts.realName},
             {"is_doctor", isCompleteProfile(records->doctor, records->personal) ? "1" : "0"},
             {"snew", newer.first},
             {"nnew", newer.second},
             {"nunread", counts.anonymous}};
  return {{"code", 0}, {"msg", "获取成功"}, {"message", std::move(message)}, {"user", std::move(user)}};
}

// ---- The feeds ----

base::Value DemoCircle::author(const std::string& userid) const {
  base::Value user = DemoContacts::colleagueProfile(userid);
  if (!user.is_null() || !accounts_) return user.is_null() ? base::Value::object() : user;
  const std::optional<DemoAccounts::Records> records = accounts_->recordsOf(userid);
  if (!records) return base::Value::object();
  const std::string name = base::stringMember(records->doctor, "realname");
  return {{"userid", userid},
          {"realname", name},
          {"nickname", name},
          {"job", base::stringMember(records->doctor, "job")},
          {"subject", base::stringMember(records->doctor, "subjectName")},
          {"hospital", base::stringMember(records->doctor, "hospital")},
          {"photo", ""}};
}

std::string DemoCircle::threadOf(const std::string& postId) { return "circle/" + postId; }

std::optional<base::Value> DemoCircle::anonymousPerson(const std::string& userid, const std::string& viewer,
                                                       const std::string& postId) const {
  const std::optional<DemoWriters::Anonymous> shown = writers_->anonymousOf(userid, threadOf(postId));
  if (!shown) return std::nullopt;
  return base::Value{{"userid", userid == viewer ? viewer : shown->handle}, {"nickname", shown->name}, {"photo", ""}};
}

std::optional<base::Value> DemoCircle::commentEntry(const base::Value& comment, const std::string& viewer,
                                                    const std::string& postId, bool anonymous) const {
  const auto person = [&](const std::string& userid) -> std::optional<base::Value> {
    if (anonymous) return anonymousPerson(userid, viewer, postId);
    return author(userid);
  };
  const std::string touserid = base::stringMember(comment, "touserid");
  std::optional<base::Value> touser =
      touserid.empty() ? std::optional<base::Value>(base::Value{{"userid", ""}, {"nickname", ""}}) : person(touserid);
  if (!touser) return std::nullopt;
  std::optional<base::Value> user = person(base::stringMember(comment, "userid"));
  if (!user) return std::nullopt;
  const base::Value& commentPraisers = base::member(comment, "praisers");
  std::size_t praises = 0;
  bool commentPraised = false;
  if (commentPraisers.is_array())
    for (const base::Value& praiser : commentPraisers) {
      ++praises;
      commentPraised = commentPraised || base::stringValue(praiser) == viewer;
    }
  return base::Value{{"id", base::stringMember(comment, "id")},
                     {"content", base::stringMember(comment, "content")},
                     {"praisecount", std::to_string(praises)},
                     {"is_praise", commentPraised ? "1" : "0"},
                     {"user", std::move(*user)},
                     {"touser", std::move(*touser)}};
}

std::optional<base::Value> DemoCircle::entry(const base::Value& post, const std::string& viewer, bool anonymous) const {
  const std::string postId = base::stringMember(post, "id");
  // Its comments first: an anonymous post's names are dealt in the order its page shows them.
  base::Value commlist = base::Value::array();
  const base::Value& comments = base::member(post, "comments");
  const std::size_t count = comments.is_array() ? comments.size() : 0;
  for (std::size_t i = count > kShownComments ? count - kShownComments : 0; i < count; ++i) {
    std::optional<base::Value> shown = commentEntry(comments[i], viewer, postId, anonymous);
    if (!shown) return std::nullopt;
    commlist.push_back(std::move(*shown));
  }

  const std::string userid = base::stringMember(post, "userid");
  base::Value user;
  if (anonymous) {
    std::optional<base::Value> person = anonymousPerson(userid, viewer, postId);
    if (!person) return std::nullopt;
    user = std::move(*person);
    user["relation"] = kStrangerRelation;
  } else {
    user = author(userid);
    const bool befriended = contacts_ && viewer != userid && contacts_->areFriends(viewer, userid);
    user["relation"] = befriended ? kFriendRelation : kStrangerRelation;
  }

  base::Value imgs = base::member(post, "imgs").is_array() ? base::member(post, "imgs") : base::Value::array();
  base::Value minimgs =
      base::member(post, "minimgs").is_array() ? base::member(post, "minimgs") : base::Value::array();
  const long long pictures = base::integerValue(base::member(post, "pictures"));
  for (long long i = 0; i < pictures; ++i) {
    const std::string name = kPictures[i % std::size(kPictures)];
    imgs.push_back(std::string(kPictureFolder) + name + ".png");
    minimgs.push_back(std::string(kPictureFolder) + name + "-small.png");
  }

  base::Value praiselist = base::Value::array();
  bool praised = false;
  const base::Value& praisers = base::member(post, "praisers");
  if (praisers.is_array())
    for (const base::Value& praiser : praisers) {
      const std::string id = base::stringValue(praiser);
      praised = praised || id == viewer;
      const std::optional<base::Value> shown =
          anonymous ? anonymousPerson(id, viewer, postId) : std::optional<base::Value>(author(id));
      if (!shown) return std::nullopt;
      praiselist.push_back({{"userid", anonymous ? base::member(*shown, "userid") : base::Value(id)},
                            {"nickname", base::stringMember(*shown, "nickname")}});
    }

  base::Value share = base::member(post, "share");
  if (!share.is_object()) share = {{"share_title", ""}, {"share_link", ""}, {"share_img", ""}, {"share_url", ""}};
  const base::Value& praiseNum = base::member(post, "praiseNum");
  const std::size_t praises =
      praiseNum.is_null() ? praiselist.size()
                          : base::checkedNumber<std::size_t>(praiseNum, base::NumberReading::Leading).value_or(0);
  base::Value made = {{"id", postId},
                      {"userid", user["userid"]},
                      {"nickname", base::stringMember(user, "nickname")},
                      {"userphoto", base::stringMember(user, "photo")},
                      {"hospital", base::stringMember(user, "hospital")},
                      {"subject", base::stringMember(user, "subject")},
                      {"content", base::stringMember(post, "content")},
                      {"createtime", stampOf(post, "createtime")},
                      {"praiseNum", std::to_string(praises)},
                      {"commentNum", std::to_string(count)},
                      {"is_praise", praised ? "1" : "0"},
                      {"relation", user["relation"]},
                      {"imgs", std::move(imgs)},
                      {"minimgs", std::move(minimgs)},
                      {"praiselist", std::move(praiselist)},
                      {"commlist", std::move(commlist)},
                      {"share", std::move(share)},
                      {"user", std::move(user)}};
  return DemoStore::resolved(made, rootURL_);
}

std::optional<base::Value> DemoCircle::page(const std::vector<base::Value>& posts, const net::form::Pairs& parameters,
                                            const std::string& viewer, bool anonymous) const {
  const long long asked = base::integerValue(value(parameters, "page"));
  const std::size_t first = static_cast<std::size_t>(std::max(0LL, asked - 1)) * kPageSize;
  base::Value list = base::Value::array();
  for (std::size_t i = first; i < posts.size() && i < first + kPageSize; ++i) {
    std::optional<base::Value> shown = entry(posts[i], viewer, anonymous);
    if (!shown) return std::nullopt;
    list.push_back(std::move(*shown));
  }
  return list;
}

base::Value DemoCircle::listReply(const net::form::Pairs& parameters) {
  ready();
  const std::string viewer = value(parameters, "userid");
  const bool realName = value(parameters, "type") != "2";
  base::Value reply = unreadReply(parameters);
  std::vector<base::Value> posts;
  {
    std::lock_guard lock(mutex_);
    posts = realName ? realName_ : anonymous_;
  }
  std::optional<base::Value> list = page(posts, parameters, viewer, !realName);
  if (!list) return DemoStore::notKept();
  reply["list"] = std::move(*list);
  return reply;
}

base::Value DemoCircle::ownReply(const net::form::Pairs& parameters) {
  ready();
  const bool realName = value(parameters, "type") != "2";
  const std::string doctor = value(parameters, "userid");
  const std::string viewer = realName ? value(parameters, "touserid") : doctor;
  std::vector<base::Value> own;
  {
    std::lock_guard lock(mutex_);
    for (const base::Value& post : realName ? realName_ : anonymous_)
      if (base::stringMember(post, "userid") == doctor) own.push_back(post);
  }
  base::Value message = base::member(unreadReply({{"userid", viewer}}), "message");
  std::optional<base::Value> list = page(own, parameters, viewer, !realName);
  if (!list) return DemoStore::notKept();
  return {{"code", 0}, {"msg", "获取成功"}, {"message", std::move(message)}, {"list", std::move(*list)}};
}

// ---- Taking part ----

namespace {

base::Value answer(int code, const char* msg) { return {{"code", code}, {"msg", msg}}; }

// Takes `who` out of `praisers`, or puts `who` first; whether `who` praises now.
bool turnPraise(base::Value& praisers, const std::string& who) {
  if (!praisers.is_array()) praisers = base::Value::array();
  for (auto it = praisers.begin(); it != praisers.end(); ++it)
    if (base::stringValue(*it) == who) {
      praisers.erase(it);
      return false;
    }
  praisers.insert(praisers.begin(), who);
  return true;
}

}  // namespace

base::Value* DemoCircle::postWithId(const std::string& id, bool* realName) {
  for (auto* feed : {&realName_, &anonymous_})
    for (base::Value& post : *feed)
      if (base::stringMember(post, "id") == id) {
        if (realName) *realName = feed == &realName_;
        return &post;
      }
  return nullptr;
}

base::Value* DemoCircle::postWithComment(const std::string& id, std::size_t* at) {
  for (auto* feed : {&realName_, &anonymous_})
    for (base::Value& post : *feed) {
      const base::Value& comments = base::member(post, "comments");
      if (!comments.is_array()) continue;
      for (std::size_t i = 0; i < comments.size(); ++i)
        if (base::stringMember(comments[i], "id") == id) {
          *at = i;
          return &post;
        }
    }
  return nullptr;
}

void DemoCircle::countNotice(const std::string& pid, bool realName, base::Value notice) {
  if (pid.empty() || pid == kVisitor) return;
  Unread& counts = unread_[pid];
  ++(realName ? counts.realName : counts.anonymous);
  auto& kinds = notices_[pid];
  auto& fresh = (realName ? kinds.first : kinds.second).fresh;
  fresh.insert(fresh.begin(), std::move(notice));
}

base::Value DemoCircle::praiseReply(const net::form::Pairs& parameters) {
  ready();
  const std::string who = value(parameters, "userid");
  if (who.empty() || who == kVisitor) return answer(-1, kRefusal);
  std::lock_guard lock(mutex_);
  Snapshot before = snapshot();
  base::Value* post = postWithId(value(parameters, "dynamicid"));
  if (!post) return answer(-1, kRefusal);
  const std::string commentid = value(parameters, "commentid");
  if (!commentid.empty() && commentid != "0") {
    for (base::Value& comment : (*post)["comments"])
      if (base::stringMember(comment, "id") == commentid) {
        turnPraise(comment["praisers"], who);
        if (!keepOrUndo(std::move(before))) return DemoStore::notKept();
        return answer(0, "操作成功");
      }
    return answer(-1, kRefusal);
  }
  const bool praises = turnPraise((*post)["praisers"], who);
  const base::Value& praiseNum = base::member(*post, "praiseNum");
  if (!praiseNum.is_null()) {
    const long long count = base::integerValue(praiseNum);
    (*post)["praiseNum"] = praises ? count + 1 : std::max(0LL, count - 1);
  }
  if (!keepOrUndo(std::move(before))) return DemoStore::notKept();
  return answer(0, "操作成功");
}

base::Value DemoCircle::commentReply(const net::form::Pairs& parameters) {
  ready();
  const std::string who = value(parameters, "userid");
  const std::string content = value(parameters, "content");
  if (who.empty() || who == kVisitor) return answer(-1, kRefusal);
  if (DemoText::isBlank(content)) return answer(1, kBlankComment);
  std::lock_guard lock(mutex_);
  Snapshot before = snapshot();
  bool realName = true;
  base::Value* post = postWithId(value(parameters, "dynamicid"), &realName);
  if (!post) return answer(-1, kRefusal);
  // In an anonymous post the application answers a writer by his handle there.
  const std::string asked = value(parameters, "touserid");
  const std::string touserid =
      realName ? asked : writers_->writerOf(asked, threadOf(base::stringMember(*post, "id"))).value_or(asked);
  const std::string id = std::to_string(++lastCommentId_ + kFirstNewComment);
  base::Value comment = {{"id", id}, {"userid", who}, {"content", content}};
  if (!touserid.empty()) comment["touserid"] = touserid;
  (*post)["comments"].push_back(std::move(comment));
  const std::string author = base::stringMember(*post, "userid");
  const auto notice = [&](const char* kind) {
    return base::Value{{"userid", who},
                       {"type", kCommentNotice},
                       {"content", kind + content},
                       {"dynamicid", base::stringMember(*post, "id")},
                       {kTaken, DemoDay::now()}};
  };
  if (author != who) countNotice(author, realName, notice(kCommentedPost));
  if (touserid != who && touserid != author) countNotice(touserid, realName, notice(kAnswered));
  if (!keepOrUndo(std::move(before))) return DemoStore::notKept();
  base::Value reply = answer(0, "评论成功");
  reply["commentid"] = id;
  reply["list"] = base::Value::array();
  return reply;
}

base::Value DemoCircle::commentDelReply(const net::form::Pairs& parameters) {
  ready();
  const std::string who = value(parameters, "userid");
  std::lock_guard lock(mutex_);
  Snapshot before = snapshot();
  std::size_t at = 0;
  base::Value* post = postWithComment(value(parameters, "id"), &at);
  if (!post || who.empty() || base::stringMember((*post)["comments"][at], "userid") != who)
    return answer(-1, kRefusal);
  base::Value& comments = (*post)["comments"];
  comments.erase(comments.begin() + static_cast<std::ptrdiff_t>(at));
  if (!keepOrUndo(std::move(before))) return DemoStore::notKept();
  return answer(0, "删除成功");
}

base::Value DemoCircle::dynamicDelReply(const net::form::Pairs& parameters) {
  ready();
  const std::string who = value(parameters, "userid");
  const std::string id = value(parameters, "dynamicid");
  std::lock_guard lock(mutex_);
  Snapshot before = snapshot();
  bool realName = true;
  base::Value* post = postWithId(id, &realName);
  if (!post || who.empty() || base::stringMember(*post, "userid") != who) return answer(-1, kRefusal);
  auto& feed = realName ? realName_ : anonymous_;
  std::erase_if(feed, [&](const base::Value& one) { return base::stringMember(one, "id") == id; });
  (realName ? realNamePosts_ : anonymousPosts_) = idsOf(feed);
  // The post's notices go with it: none leads to a post that is no more.
  const auto aboutIt = [&](const base::Value& notice) { return base::stringMember(notice, "dynamicid") == id; };
  for (auto& [pid, kinds] : notices_)
    for (Notices* kind : {&kinds.first, &kinds.second}) {
      const auto justRead = static_cast<std::ptrdiff_t>(std::min(kind->justRead, kind->read.size()));
      kind->justRead -= static_cast<std::size_t>(std::count_if(kind->read.begin(), kind->read.begin() + justRead, aboutIt));
      std::erase_if(kind->read, aboutIt);
      std::erase_if(kind->fresh, aboutIt);
    }
  if (!keepOrUndo(std::move(before))) return DemoStore::notKept();
  return answer(0, "删除成功");
}

// ---- A post's page ----

base::Value DemoCircle::detailReply(const net::form::Pairs& parameters) {
  ready();
  const std::string viewer = value(parameters, "userid");
  const std::string id = value(parameters, "dynamicid");
  base::Value post;
  bool realName = true;
  {
    std::lock_guard lock(mutex_);
    const base::Value* found = postWithId(id, &realName);
    if (!found) return answer(-1, kRefusal);
    post = *found;
  }
  std::optional<base::Value> data = entry(post, viewer, !realName);
  if (!data) return DemoStore::notKept();
  const std::string postId = base::stringMember(post, "id");
  const base::Value& comments = base::member(post, "comments");
  base::Value commlist = base::Value::array();
  for (std::size_t i = 0; comments.is_array() && i < comments.size() && i < kPageSize; ++i) {
    std::optional<base::Value> shown = commentEntry(comments[i], viewer, postId, !realName);
    if (!shown) return DemoStore::notKept();
    commlist.push_back(std::move(*shown));
  }
  (*data)["commlist"] = std::move(commlist);
  (*data)["is_doctor"] = base::member(base::member(unreadReply(parameters), "message"), "is_doctor");
  base::Value reply = answer(0, "获取成功");
  // The reader's own identity in an anonymous post, which he comments under.
  if (!realName) {
    std::optional<base::Value> user = anonymousPerson(viewer, viewer, postId);
    if (!user) return DemoStore::notKept();
    reply["user"] = std::move(*user);
  }
  reply["data"] = std::move(*data);
  return reply;
}

base::Value DemoCircle::commentPageReply(const net::form::Pairs& parameters) {
  ready();
  const std::string viewer = value(parameters, "userid");
  const long long asked = base::integerValue(value(parameters, "page"));
  const std::size_t first = static_cast<std::size_t>(std::max(0LL, asked - 1)) * kPageSize;
  base::Value post;
  bool realName = true;
  {
    std::lock_guard lock(mutex_);
    const base::Value* found = postWithId(value(parameters, "dynamicid"), &realName);
    if (!found) return answer(-1, kRefusal);
    post = *found;
  }
  const base::Value& comments = base::member(post, "comments");
  base::Value list = base::Value::array();
  for (std::size_t i = first; comments.is_array() && i < comments.size() && i < first + kPageSize; ++i) {
    std::optional<base::Value> shown = commentEntry(comments[i], viewer, base::stringMember(post, "id"), !realName);
    if (!shown) return DemoStore::notKept();
    list.push_back(std::move(*shown));
  }
  base::Value reply = answer(0, "获取成功");
  reply["list"] = std::move(list);
  return reply;
}

// ---- The lists of doctors ----

base::Value DemoCircle::doctorListReply(const net::form::Pairs& parameters) const {
  constexpr const char* kInterested[] = {"10004", "10005", "10007"};
  constexpr const char* kVisitors[] = {DemoContacts::kApplicant, "10004"};
  const std::string viewer = value(parameters, "userid");
  const bool interested = base::intValue(value(parameters, "type")) == 1;
  const auto relation = [&](const std::string& id) {
    if (!contacts_ || viewer == kVisitor) return kStrangerRelation;
    if (contacts_->areFriends(viewer, id)) return kFriendRelation;
    if (contacts_->isWaiting(viewer, id)) return "3";
    if (contacts_->isWaiting(id, viewer)) return "4";
    return kStrangerRelation;
  };
  base::Value data = base::Value::array();
  const auto add = [&](const char* id) {
    base::Value doctor = DemoContacts::colleagueProfile(id);
    doctor["relation"] = relation(id);
    data.push_back(std::move(doctor));
  };
  if (interested)
    for (const char* id : kInterested) add(id);
  else
    for (const char* id : kVisitors) add(id);
  base::Value reply = answer(0, "获取成功");
  reply["data"] = std::move(data);
  return reply;
}

// ---- The notices ----

namespace {

std::vector<base::Value> noticesOf(const base::Value& kind, const char* list) {
  std::vector<base::Value> notices;
  const base::Value& seeded = base::member(kind, list);
  if (seeded.is_array())
    for (const base::Value& notice : seeded)
      if (notice.is_object()) notices.push_back(notice);
  return notices;
}

}  // namespace

void DemoCircle::seedNotices(const base::Value& seed) {
  ready();
  std::lock_guard lock(mutex_);
  takeNotices(seed);
}

void DemoCircle::takeNotices(const base::Value& notices) {
  if (!notices.is_object()) return;
  const auto kind = [](const base::Value& kept) {
    Notices made{noticesOf(kept, "new"), noticesOf(kept, "read")};
    made.justRead = static_cast<std::size_t>(
        std::clamp<long long>(base::integerValue(base::member(kept, "justRead")), 0, static_cast<long long>(made.read.size())));
    return made;
  };
  for (const auto& [pid, kinds] : notices.items())
    notices_[pid] = {kind(base::member(kinds, "realName")), kind(base::member(kinds, "anonymous"))};
}

std::optional<base::Value> DemoCircle::noticeItem(const base::Value& notice, bool realName, const std::string& viewer) {
  const std::string userid = base::stringMember(notice, "userid");
  const std::string dynamicid = base::stringMember(notice, "dynamicid");
  const std::optional<base::Value> profile =
      realName ? std::optional<base::Value>(author(userid)) : anonymousPerson(userid, viewer, dynamicid);
  if (!profile) return std::nullopt;
  const base::Value user = {{"userid", realName ? base::Value(userid) : base::member(*profile, "userid")},
                            {"nickname", base::stringMember(*profile, "nickname")},
                            {"userphoto", base::stringMember(*profile, "photo")}};
  const base::Value* post = dynamicid.empty() ? nullptr : postWithId(dynamicid);
  base::Value item = {{"nomalDate", stampOf(notice, "nomalDate")},
                      {"content", base::stringMember(notice, "content")},
                      {"dynamic", post ? base::stringMember(*post, "content") : std::string()},
                      {"dynamicid", dynamicid},
                      {"type", base::stringMember(notice, "type")},
                      {"num", "1"},
                      {"userrow", std::move(user)}};
  return DemoStore::resolved(item, rootURL_);
}

base::Value DemoCircle::noticesReply(const net::form::Pairs& parameters) {
  ready();
  const std::string pid = value(parameters, "userid");
  const bool realName = value(parameters, "type") != "2";
  const bool known = pid != kVisitor && accounts_ && accounts_->recordsOf(pid);
  base::Value list = base::Value::array();
  std::lock_guard lock(mutex_);
  Snapshot before = snapshot();
  if (auto found = notices_.find(pid); found != notices_.end()) {
    Notices& kind = realName ? found->second.first : found->second.second;
    for (const base::Value& notice : kind.fresh) {
      std::optional<base::Value> item = noticeItem(notice, realName, pid);
      if (!item) return DemoStore::notKept();
      list.push_back(std::move(*item));
    }
    kind.read.insert(kind.read.begin(), kind.fresh.begin(), kind.fresh.end());
    kind.justRead = kind.fresh.size();
    kind.fresh.clear();
  }
  if (known) {
    auto counts = unread_.find(pid);
    if (counts == unread_.end()) counts = unread_.emplace(pid, Unread{}).first;
    (realName ? counts->second.realName : counts->second.anonymous) = 0;
  }
  // Read from now on only once that is kept.
  if (!keepOrUndo(std::move(before))) return DemoStore::notKept();
  return {{"code", 0}, {"msg", "获取成功"}, {"list", std::move(list)}};
}

base::Value DemoCircle::earlierNoticesReply(const net::form::Pairs& parameters) {
  ready();
  const std::string pid = value(parameters, "userid");
  const bool realName = value(parameters, "type") != "2";
  // Pages before the first are the first.
  const auto pageIndex = static_cast<std::uint64_t>(std::max<long long>(1, base::integerValue(value(parameters, "page"))) - 1);
  base::Value list = base::Value::array();
  std::lock_guard lock(mutex_);
  if (auto found = notices_.find(pid); found != notices_.end()) {
    const Notices& kind = realName ? found->second.first : found->second.second;
    // The list opened from the circle shows the notices just read above the earlier ones.
    const std::size_t skipped = value(parameters, "unread") == "1" ? std::min(kind.justRead, kind.read.size()) : 0;
    const std::size_t earlier = kind.read.size() - skipped;
    const std::size_t first =
        skipped + (pageIndex > earlier / kNoticesPageSize ? earlier : pageIndex * kNoticesPageSize);
    for (std::size_t i = first; i < kind.read.size() && i < first + kNoticesPageSize; ++i) {
      std::optional<base::Value> item = noticeItem(kind.read[i], realName, pid);
      if (!item) return DemoStore::notKept();
      list.push_back(std::move(*item));
    }
  }
  return {{"code", 0}, {"msg", "获取成功"}, {"list", std::move(list)}};
}

// ---- Publishing ----

void DemoCircle::keepPicturesIn(std::filesystem::path folder, std::string servedPath) {
  std::lock_guard lock(mutex_);
  pictureFolder_ = std::move(folder);
  servedPath_ = std::move(servedPath);
}

base::Value DemoCircle::addReply(const net::form::Pairs& parameters,
                                 const std::vector<net::DemoServer::Upload>& files) {
  ready();
  const std::string who = value(parameters, "userid");
  const std::optional<DemoAccounts::Records> records =
      who.empty() || who == kVisitor || !accounts_ ? std::nullopt : accounts_->recordsOf(who);
  if (!records) return answer(-1, kRefusal);
  const bool share = value(parameters, "source") == kShareSource;
  // A share may go without words; blank words are no words, never a row of spaces.
  const std::string typed = value(parameters, "content");
  if (!share && DemoText::isBlank(typed)) return answer(1, kBlankPost);
  const std::string content = DemoText::isBlank(typed) ? std::string() : typed;
  const bool realName = value(parameters, "type") != "2";
  if (realName && !isCompleteProfile(records->doctor, records->personal)) return answer(1, kProfileIncomplete);

  std::lock_guard lock(mutex_);
  Snapshot before = snapshot();
  const long long lastPostBefore = lastPostId_;
  if (lastPostId_ == 0)
    for (const auto* ids : {&realNamePosts_, &anonymousPosts_})
      for (long long id : *ids) lastPostId_ = std::max(lastPostId_, id);
  const std::string id = std::to_string(++lastPostId_);

  // The pictures are kept before the post is answered; a post whose pictures the server's disk
  // cannot take is refused, none of it kept.
  std::vector<std::filesystem::path> written;
  const auto refuse = [&] {
    for (const auto& kept : written) base::files::remove(kept);
    lastPostId_ = lastPostBefore;
    return DemoStore::notKept();
  };
  base::Value imgs = base::Value::array();
  base::Value minimgs = base::Value::array();
  for (int i = 1; i <= kMostPictures && !pictureFolder_.empty(); ++i) {
    const std::string part = "Filedata" + std::to_string(i);
    const auto file = std::find_if(files.begin(), files.end(), [&](const auto& one) { return one.name == part; });
    if (file == files.end()) break;
    const auto picture = ui::Image::withData(file->bytes);
    if (!picture || picture->isEmpty()) {
      base::logWarning() << "demo: " << part << " of a new post is no picture";
      continue;
    }
    const double longer = std::max(picture->pixelWidth(), picture->pixelHeight());
    const double factor = std::min(1.0, kSmallSide / longer);
    const auto small = picture->scaledToSize({std::max(1.0, picture->pixelWidth() * factor),
                                              std::max(1.0, picture->pixelHeight() * factor)});
    const std::string name = "circle-" + id + "-" + std::to_string(i) + ".jpg";
    const std::string smallName = "circle-" + id + "-" + std::to_string(i) + "-small.jpg";
    {
      // The server's disk, not the phone's: a full phone does not stop what the server keeps.
      base::storage::Elsewhere server;
      for (const auto& [kept, bytes] : {std::pair{name, file->bytes}, std::pair{smallName, small->jpegData(0.7)}}) {
        if (!base::files::writeAtomically(pictureFolder_ / kept, bytes)) {
          base::logError() << "demo: " << part << " of a new post could not be kept; the post is refused";
          return refuse();
        }
        written.push_back(pictureFolder_ / kept);
      }
    }
    const std::string served = std::string(DemoStore::kRootMark) + servedPath_ + "/";
    imgs.push_back(served + name);
    minimgs.push_back(served + smallName);
  }
  base::Value post = {{"id", id},
                      {"userid", who},
                      {"content", content},
                      {"pictures", 0},
                      {"imgs", std::move(imgs)},
                      {"minimgs", std::move(minimgs)},
                      {kTaken, DemoDay::now()},
                      {"praisers", base::Value::array()},
                      {"comments", base::Value::array()},
                      {"praiseNum", 0}};
  if (share)
    post["share"] = {{"share_title", value(parameters, "share_title")},
                     {"share_link", value(parameters, "share_link")},
                     {"share_img", value(parameters, "share_img")},
                     {"share_url", value(parameters, "share_link")},
                     {"share_source", value(parameters, "share_source")}};
  auto& feed = realName ? realName_ : anonymous_;
  feed.insert(feed.begin(), std::move(post));
  auto& ids = realName ? realNamePosts_ : anonymousPosts_;
  ids.insert(ids.begin(), std::stoll(id));
  if (!keepOrUndo(std::move(before))) return refuse();
  return answer(0, "发表成功");
}
