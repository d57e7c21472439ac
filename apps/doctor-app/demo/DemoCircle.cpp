/*
 * Answers the requests of the doctors' circle: a real-name and an anonymous feed with their
 * comments, praises and notices, kept in the store's lists. Replies that read or change those
 * lists call written() first, which converts an earlier layout or the seeds into the lists once.
 * Changes then run in updateSections() with mutex_ held, so that a list and its counts move
 * together. Replies are put together from entry(), commentEntry() and noticeItem(), which name
 * people through author() or, in an anonymous post, anonymousPerson(). A nullopt from these
 * travels up and becomes DemoStore::notKept(). install() connects the routes and puts the sign
 * check before each of them.
 */
#include "demo/DemoCircle.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>

#include "base/CheckedNumber.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Settings.h"
#include "base/Storage.h"
#include "ui/Image.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoComments.h"
#include "demo/DemoContacts.h"
#include "demo/DemoDay.h"
#include "demo/DemoSession.h"
#include "demo/DemoSign.h"
#include "demo/DemoStore.h"
#include "demo/DemoText.h"
#include "demo/DemoWriters.h"
#include "net/DemoServer.h"

namespace {

// The `userid` of a reader without an account: he can read the feeds, but praising, commenting and
// publishing refuse him, and no notice is counted for him.
constexpr const char* kVisitor = "0";
// Kept with a post or notice the demo took: the moment it was taken, in seconds since 1970.
constexpr const char* kTaken = "taken";

// When a post or notice was made, as shown: the age of the moment the demo took it, else the
// text it was seeded with under `key`.
std::string stampOf(const base::Value& entry, const char* key) {
  // Worked out anew for each reply, so the shown age of a taken entry grows while a seeded text
  // stays as written.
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

// entry() goes round these for a post that only gives a number of `pictures`: 6 shows ecg, clinic,
// ward, lecture, then ecg and clinic again.
constexpr const char* kPictures[] = {"ecg", "clinic", "ward", "lecture"};
constexpr const char* kPictureFolder = "demo-server:/static/circle/";
// doctorListReply() answers two more relations, "3" and "4", for a request between two doctors
// that still waits; the feeds know only these two.
constexpr const char* kFriendRelation = "2";
constexpr const char* kStrangerRelation = "0";
// Where the pictures of new posts are served, beside the demo's uploads.
constexpr const char* kUploadsPath = "demo/uploads";
// The `source` of a post that shares a link. Only such a post may come without words, and only it
// is kept with a `share` member.
constexpr const char* kShareSource = "3";
// The notices a comment leaves for the post's author and the doctor answered.
constexpr const char* kCommentNotice = "2";
constexpr const char* kCommentedPost = "评论了你的动态：";
constexpr const char* kAnswered = "回复了你：";

// The store's long lists of the circle: each feed's posts (a group a feed), each post's comments
// (a group a post, by the comments' ids), each doctor's posts of a feed (a group a feed and
// doctor, by the posts' ids) and each doctor's notices of a feed (a group a doctor and feed, by
// the ids of the posts they are about). In each the latest entry stands first: the newest post,
// comment or notice.
constexpr const char* kPostsList = "circle-posts";
constexpr const char* kCommentsList = "circle-comments";
constexpr const char* kOwnList = "circle-own";
constexpr const char* kNoticesList = "circle-notices";
// The section's mark of a circle kept in those lists, and its counts of each doctor's notices:
// how many of the latest are new, and how many below them the last "message_list" gave as new.
constexpr const char* kLayout = "layout";
// written() takes the lists as complete when the section's `layout` equals this number; with any
// other value, or none, it fills them again from what the section or the seeds hold.
constexpr int kListsLayout = 2;
constexpr const char* kNoticeCounts = "noticeCounts";
// Kept as an earlier version kept the circle, whole in the section, and read into the lists once.
constexpr const char* kEarlierNotices = "notices";

// These two words are part of the stored group names and are also the keys of each doctor's notice
// counts, so changing them would cut the code off from what is already kept. A post's feed is
// recognised by comparing its group with them.
std::string feedGroup(bool realName) { return realName ? "realName" : "anonymous"; }
std::string ownGroup(bool realName, const std::string& userid) { return feedGroup(realName) + "/" + userid; }
// For example "10086/realName". dynamicDelReply() takes the name apart again at its last slash, so
// a feed's name must not contain one.
std::string noticesGroup(const std::string& pid, bool realName) { return pid + "/" + feedGroup(realName); }

// The objects of the list `list` in `holder` (posts of a feed, notices of a kind).
std::vector<base::Value> objectsOf(const base::Value& holder, const char* list) {
  // A missing member or one that is no list gives an empty vector, and elements that are no
  // objects are dropped, so callers can read members of what they get without checking it.
  std::vector<base::Value> objects;
  const base::Value& listed = base::member(holder, list);
  if (listed.is_array())
    for (const base::Value& object : listed)
      if (object.is_object()) objects.push_back(object);
  return objects;
}

// The feed as an earlier version kept it in the section, newest first: each post a member by its
// id, the oldest first; or, before that, one list newest first. Nothing when the section holds
// neither.
std::optional<std::vector<base::Value>> feedIn(const base::Value& section, const char* feed, const char* list) {
  // An object found here wins over the older list even when it is empty: that is a kept feed
  // without posts, not a missing one, and written() must not fill it from the seed.
  const base::Value& kept = base::member(section, feed);
  if (kept.is_object()) {
    std::vector<base::Value> posts;
    for (const auto& [key, post] : kept.items())
      if (post.is_object()) posts.push_back(post);
    // The members are taken oldest first; turned round, both earlier forms leave here newest
    // first, the order written() relies on when it walks the feed backwards.
    std::reverse(posts.begin(), posts.end());
    return posts;
  }
  if (base::member(section, list).is_array()) return objectsOf(section, list);
  return std::nullopt;
}

// A parameter that was not sent reads as an empty string, so the replies treat missing and empty
// alike.
std::string value(const net::form::Pairs& parameters, const char* name) {
  const std::string* found = net::form::find(parameters, name);
  return found ? *found : std::string();
}

bool filled(const base::Value& record, const char* key) { return !DemoText::isBlank(base::stringMember(record, key)); }

// A doctor's counts of his notices of a feed, as the section keeps them.
struct NoticeCounts {
  // Both are positions in the doctor's notice list, which stands newest first. With fresh 2 and
  // justRead 3, entries 0 and 1 are new, 2 to 4 were given as new by the last "message_list", and
  // those from 5 on are older.
  std::size_t fresh = 0;
  std::size_t justRead = 0;
};
// A doctor without counts, or a count that cannot be read as one, gives 0, so a first notice needs
// no preparation.
NoticeCounts countsIn(const base::Value& doctors, bool realName) {
  const base::Value& kind = base::member(doctors, feedGroup(realName));
  const auto count = [&](const char* key) {
    return base::checkedNumber<std::size_t>(base::member(kind, key)).value_or(0);
  };
  return {count("fresh"), count("justRead")};
}
// Replaces the counts of this feed alone; those the doctor has for the other feed stay.
void keepCounts(base::Value& doctors, bool realName, NoticeCounts counts) {
  if (!doctors.is_object()) doctors = base::Value::object();
  doctors[feedGroup(realName)] = {{"fresh", counts.fresh}, {"justRead", counts.justRead}};
}

// Adds a post to its feed, as the newest, with its comments (none for a new post) after it.
void addPost(DemoStore::Sections& sections, const base::Value& post, bool realName) {
  // Splits a post over three lists: the post without its comments, an entry with just its id for
  // the author's own list, and its comments one by one. As the own list holds no copy, a praise
  // has to be written to the post only. Each addition becomes the newest of its group, so posts
  // must be added oldest first, and a post's comments likewise stand oldest first in its array.
  const std::string id = base::stringMember(post, "id");
  base::Value kept = post;
  // A copy, as the member is erased from the post right after; left in, the post would carry a
  // second set of comments that later changes never reach.
  const base::Value comments = kept.contains("comments") ? kept["comments"] : base::Value::array();
  kept.erase("comments");
  sections.addItem(kPostsList, feedGroup(realName), id, std::move(kept));
  // Reads the author from `post`, because `kept` has been moved from by now.
  sections.addItem(kOwnList, ownGroup(realName, base::stringMember(post, "userid")), id, {{"id", id}});
  if (comments.is_array())
    for (const base::Value& comment : comments)
      sections.addItem(kCommentsList, id, base::stringMember(comment, "id"), comment);
}

// Replaces the notices of the doctors `notices` names ({"PID": {"realName": {"new": [...],
// "read": [...], "justRead": N}, "anonymous": {...}}}, each list newest first, as seeded or as an
// earlier version kept them).
void takeNotices(DemoStore::Sections& sections, const base::Value& notices) {
  // Anything but an object changes nothing, and doctors the object does not name keep the notices
  // they have.
  if (!notices.is_object()) return;
  base::Value& counts = sections[DemoCircle::kSection][kNoticeCounts];
  if (!counts.is_object()) counts = base::Value::object();
  for (const auto& [pid, kinds] : notices.items()) {
    base::Value doctors = base::Value::object();
    for (const bool realName : {true, false}) {
      const base::Value& kept = base::member(kinds, feedGroup(realName));
      const std::vector<base::Value> fresh = objectsOf(kept, "new");
      const std::vector<base::Value> read = objectsOf(kept, "read");
      const std::string group = noticesGroup(pid, realName);
      // The group is emptied before it is filled, so taking notices for the same doctor again
      // replaces them instead of doubling them.
      sections.removeGroup(kNoticesList, group);
      // The oldest first: the read ones, then the new.
      for (const auto* list : {&read, &fresh})
        for (auto notice = list->rbegin(); notice != list->rend(); ++notice)
          sections.addItem(kNoticesList, group, base::stringMember(*notice, "dynamicid"), *notice);
      // Held between 0 and the number of read notices, because it is later used to skip entries of
      // the list: with 4 read ones, 9 becomes 4 and -1 becomes 0.
      const long long justRead = std::clamp<long long>(base::integerValue(base::member(kept, "justRead")), 0,
                                                       static_cast<long long>(read.size()));
      keepCounts(doctors, realName, {fresh.size(), static_cast<std::size_t>(justRead)});
    }
    counts[pid] = std::move(doctors);
  }
}

}  // namespace

// Takes the posts directly and has no seed of notices, so the circle starts without any unless the
// section keeps some or seedNotices() brings them. `writers_` is built from the members, as the
// parameters are moved from by then; store_ and accounts_ therefore have to be declared before it
// in the class.
DemoCircle::DemoCircle(std::shared_ptr<DemoStore> store, std::shared_ptr<DemoAccounts> accounts,
                       std::shared_ptr<DemoContacts> contacts, const base::Value& posts, std::string rootURL)
    : store_(std::move(store)),
      accounts_(std::move(accounts)),
      contacts_(std::move(contacts)),
      writers_(std::make_shared<DemoWriters>(store_, accounts_)),
      rootURL_(std::move(rootURL)),
      postsSeed_([posts] { return posts; }) {}

// The seeds are functions and are not called here: written() calls the one for posts only when the
// section has no readable feeds, and the one for notices only when it keeps no notices.
DemoCircle::DemoCircle(std::shared_ptr<DemoStore> store, std::shared_ptr<DemoAccounts> accounts,
                       std::shared_ptr<DemoContacts> contacts, Seed posts, Seed notices, std::string rootURL)
    : store_(std::move(store)),
      accounts_(std::move(accounts)),
      contacts_(std::move(contacts)),
      writers_(std::make_shared<DemoWriters>(store_, accounts_)),
      rootURL_(std::move(rootURL)),
      postsSeed_(std::move(posts)),
      noticesSeed_(std::move(notices)) {}

// Gives seeded comments their ids and makes sure each post has a list of comments. Feeds kept by
// an earlier version do not pass through here and keep the ids they have.
void DemoCircle::numberComments(std::vector<base::Value>& posts) {
  for (base::Value& post : posts) {
    base::Value& comments = post["comments"];
    if (!comments.is_array()) comments = base::Value::array();
    for (std::size_t i = 0; i < comments.size(); ++i) {
      if (!comments[i].is_object()) continue;
      // The post's id, a "0" and the place counted from 1: the third comment of post 12 becomes
      // "1203". An element that is no object is skipped but still uses up its place.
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
    // A file that cannot be read or parsed gives a null value, which objectsOf() and takeNotices()
    // read as no posts and no notices.
    return [path = folder / file] {
      const std::optional<std::string> text = base::files::read(path);
      base::Value parsed = text ? base::parseJson(*text) : base::Value();
      return parsed.is_discarded() ? base::Value() : parsed;
    };
  };
  // Takes its own share of the accounts, so it must be made before the next statement moves them
  // into the circle.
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
  // Puts the sign check before a handler. Where session.guarded() or session.doctor() is used too,
  // it sits inside the handler and runs only after the sign has been accepted.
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
  // Not wrapped in checked(), whose handlers take the parameters alone while this one takes the
  // uploaded files too, so it makes the same sign test itself.
  server.answerUploads(kAddRoute, [circle, signedFor](const net::form::Pairs& p,
                                                      const std::vector<net::DemoServer::Upload>& files) {
    return signedFor(p, true) ? circle->addReply(p, files) : DemoSign::refusal();
  });
  return circle;
}

// Reads the list as it stands without calling written(), so a circle not yet written into the
// lists gives no posts here. They come newest first.
std::vector<base::Value> DemoCircle::keptAnonymousPosts(const DemoStore& store) {
  std::vector<base::Value> posts;
  const std::string group = feedGroup(false);
  for (auto& post : store.items(kPostsList, group, 0, DemoStore::kEvery))
    posts.push_back(std::move(post.value));
  return posts;
}

std::vector<std::string> DemoCircle::keptCommentsBy(const DemoStore& store, const std::string& postId,
                                                    const std::string& userid) {
  return DemoComments::Kept::textsBy(store, kCommentsList, postId, userid);
}

// Makes sure the lists are filled, and tells whether they are. The flag is tested again under the
// lock because another request may have filled them while this one waited. It takes mutex_ itself,
// so the replies call it before they lock. It is false without a store or when the update fails;
// the flag then stays unset and the next request tries again.
bool DemoCircle::written() {
  if (written_) return true;
  std::lock_guard lock(mutex_);
  if (written_) return true;
  if (!store_) return false;
  // An earlier run has already filled the lists; only the flag of this run has to be set.
  if (store_->at(kSection, kLayout) == kListsLayout) return written_ = true;
  // The circle as an earlier version kept it, whole in the section, or else as the seeds have it,
  // written into the lists once; the section keeps the counts alone from then on.
  const base::Value section = store_->section(kSection);
  auto keptRealName = feedIn(section, kRealNameFeed, "realName");
  auto keptAnonymous = feedIn(section, kAnonymousFeed, "anonymous");
  // Both feeds or neither: with only one of them readable, both come from the seed and the
  // section's own are left untouched.
  const bool kept = keptRealName && keptAnonymous;
  std::vector<base::Value> realName;
  std::vector<base::Value> anonymous;
  if (kept) {
    realName = std::move(*keptRealName);
    anonymous = std::move(*keptAnonymous);
  } else {
    const base::Value seed = postsSeed_ ? postsSeed_() : base::Value();
    realName = objectsOf(seed, "realName");
    anonymous = objectsOf(seed, "anonymous");
    numberComments(realName);
    numberComments(anonymous);
  }
  const base::Value& keptNotices = base::member(section, kEarlierNotices);
  // Chosen apart from the posts: notices kept in the section are used even when the feeds come
  // from the seed, and seeded ones only when the section keeps none.
  const base::Value notices = keptNotices.is_object() ? keptNotices : noticesSeed_ ? noticesSeed_() : base::Value();
  const char* const earlierFeeds[] = {kRealNameFeed, kAnonymousFeed, "realName", "anonymous"};
  // A new store has none of these members and starts from the seed without a word; the warning is
  // for one that holds feeds in a form feedIn() does not read.
  if (!kept && std::any_of(std::begin(earlierFeeds), std::end(earlierFeeds),
                           [&](const char* feed) { return section.contains(feed); }))
    base::logWarning() << "demo: the circle's feeds kept in " << store_->file().filename().string()
                       << " cannot be read; they stay there as they are, and the circle starts from its seed";
  // The lists, the counts and the layout mark are written in one update. If the mark were kept
  // apart from the lists, a next run could add the posts a second time or take unfilled lists for
  // complete.
  written_ = store_->updateSections([&](DemoStore::Sections& sections) {
    base::Value& circle = sections[kSection];
    if (!circle.is_object()) circle = base::Value::object();
    // What was read in goes from the section; what could not be read stays as it is.
    if (kept)
      for (const char* earlier : earlierFeeds) circle.erase(earlier);
    // `keptNotices` refers to the copy of the section read above, so this erase does not take away
    // what takeNotices() is about to read.
    if (keptNotices.is_object()) circle.erase(kEarlierNotices);
    for (const bool isRealName : {true, false}) {
      const std::vector<base::Value>& feed = isRealName ? realName : anonymous;
      // The oldest first, so that the newest stands first.
      for (auto post = feed.rbegin(); post != feed.rend(); ++post) addPost(sections, *post, isRealName);
    }
    takeNotices(sections, notices);
    circle[kLayout] = kListsLayout;
    return true;
  });
  return written_;
}

// Whether the record has what a real-name post needs. The identity comes from the doctor's record,
// the rest from the personal one: identities 12 to 14 need name, school and profession, others
// name, job, hospital and one of the two subjects. So a student with identity 13 is complete
// without a hospital. unreadReply() reports the answer as `is_doctor`, and addReply() refuses a
// real-name post without it.
bool DemoCircle::isCompleteProfile(const base::Value& doctor, const base::Value& personal) {
  const int state = base::intValue(base::member(doctor, "isdoctor"));
  if (state >= kFirstStudentState && state <= kLastStudentState)
    return filled(personal, "realname") && filled(personal, "school") && filled(personal, "profession");
  return filled(personal, "realname") && filled(personal, "job") && filled(personal, "hospital") &&
         (filled(personal, "subject2") || filled(personal, "subject"));
}

// The two counts stand or fall together: with `sunread` 3 and `nunread` missing or kept as text,
// both read as 0. Negative numbers are raised to 0.
DemoCircle::Unread DemoCircle::unreadIn(const base::Value& counts) {
  const base::Value& realName = base::member(counts, "sunread");
  const base::Value& anonymous = base::member(counts, "nunread");
  const auto realNameCount = realName.is_number_integer() ? base::checkedNumber<long long>(realName) : std::nullopt;
  const auto anonymousCount = anonymous.is_number_integer() ? base::checkedNumber<long long>(anonymous) : std::nullopt;
  if (!realNameCount || !anonymousCount) return {};
  return {std::max(0LL, *realNameCount), std::max(0LL, *anonymousCount)};
}

// Writes both of the doctor's counts at once, so a caller that changes one must have read the
// other with unreadIn() first.
void DemoCircle::keepUnread(base::Value& circle, const std::string& pid, Unread counts) {
  base::Value& unread = circle["unread"];
  if (!unread.is_object()) unread = base::Value::object();
  unread[pid] = {{"sunread", counts.realName}, {"nunread", counts.anonymous}};
}

// How many posts stand above the one the application shows as its newest. An id that is empty,
// longer than 18 characters or not all digits counts none; 18 digits still fit a long long.
long long DemoCircle::newerThan(bool realName, const std::string& newest) const {
  if (newest.empty() || newest.size() > kLongestId ||
      !std::all_of(newest.begin(), newest.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  const long long shown = base::checkedNumber<long long>(newest, base::NumberReading::Integer).value_or(0);
  if (shown == 0) return 0;
  // The feed stands newest first, and not every id is newer than those under it (a banner's
  // post keeps the banner's id): a post listed counts what stands above it.
  const std::string group = feedGroup(realName);
  // Looked up by the number written afresh, so leading zeros in the request do not matter. The
  // group is compared because the id may belong to a post of the other feed.
  if (const auto listed = store_->item(kPostsList, std::to_string(shown)); listed && listed->group == group)
    return static_cast<long long>(store_->itemsAfter(kPostsList, group, listed->seq));
  // One that has gone counts the posts above the first that is no newer.
  if (const auto older = store_->latestNumberedAtMost(kPostsList, group, shown))
    return static_cast<long long>(store_->itemsAfter(kPostsList, group, *older));
  // Every post of the feed has a higher id than the one asked about, so all count as new. In the
  // step before, a feed of 12, 11 and 9 asked about a deleted 10 finds 9 and counts the 2 posts
  // above it.
  return static_cast<long long>(store_->itemCount(kPostsList, group));
}

// The counts and the suggested colleague; listReply() extends this reply, and ownReply() and
// detailReply() take members from it. A visitor or an id without an account gets the same members
// with zeros, not a refusal. `oldid` and `noldid` are the newest posts the application shows of
// the real-name and the anonymous feed.
base::Value DemoCircle::unreadReply(const net::form::Pairs& parameters) {
  if (!written()) return DemoStore::notKept();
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
  const Unread counts = unreadIn(store_->at(kSection, "unread", pid));
  message = {{"sunread", counts.realName},
             {"is_doctor", isCompleteProfile(records->doctor, records->personal) ? "1" : "0"},
             {"snew", newerThan(true, value(parameters, "oldid"))},
             {"nnew", newerThan(false, value(parameters, "noldid"))},
             {"nunread", counts.anonymous}};
  return {{"code", 0}, {"msg", "获取成功"}, {"message", std::move(message)}, {"user", std::move(user)}};
}

// ---- The feeds ----

base::Value DemoCircle::author(const std::string& userid) const {
  // The fixed colleagues come first, then the accounts. Someone found in neither gives an empty
  // object, so his name and hospital are shown empty and the rest of the entry is still answered.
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

// The key under which DemoWriters keeps the names of one anonymous post, "circle/58" for post 58.
// The post, its comments, praises and notices and the look-up of an answered handle must all use
// it, or one person would appear under different names.
std::string DemoCircle::threadOf(const std::string& postId) { return "circle/" + postId; }

std::optional<base::Value> DemoCircle::anonymousPerson(const std::string& userid, const std::string& viewer,
                                                       const std::string& postId) const {
  // Only the viewer himself is given with his real id, by which the application can tell his own
  // entries; everybody else is given by his handle. Nothing is returned when no name can be had,
  // and callers must then fail the reply rather than fall back to the account's id.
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
  // A comment that answers nobody still carries a `touser`, with empty members. The one answered
  // is looked up before the writer, which is also the order in which an anonymous post deals them
  // new names.
  const std::string touserid = base::stringMember(comment, "touserid");
  std::optional<base::Value> touser =
      touserid.empty() ? std::optional<base::Value>(base::Value{{"userid", ""}, {"nickname", ""}}) : person(touserid);
  if (!touser) return std::nullopt;
  std::optional<base::Value> user = person(base::stringMember(comment, "userid"));
  if (!user) return std::nullopt;
  const base::Value& commentPraisers = base::member(comment, "praisers");
  // Each praiser counts once, and the viewer being among them sets `is_praise`. Without a list the
  // count is 0.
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

// Builds a post as the feeds and its own page show it to `viewer`. One person who cannot be named
// fails the whole entry.
std::optional<base::Value> DemoCircle::entry(const base::Value& post, const std::string& viewer, bool anonymous) const {
  const std::string postId = base::stringMember(post, "id");
  // Its comments first: an anonymous post's names are dealt in the order its page shows them.
  base::Value commlist = base::Value::array();
  // The total, for `commentNum`; the list below holds at most kShownComments of the latest. They
  // are read newest first and walked backwards, so they are shown in the order they were written.
  const std::size_t count = store_->itemCount(kCommentsList, postId);
  const std::vector<DemoStore::Item> latest = store_->items(kCommentsList, postId, 0, kShownComments);
  for (auto comment = latest.rbegin(); comment != latest.rend(); ++comment) {
    std::optional<base::Value> shown = commentEntry(comment->value, viewer, postId, anonymous);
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
    // The author's own post never reads as a friend's, and without contacts nobody is one. An
    // anonymous post gives the stranger's relation to all, so that the relation does not betray
    // its author.
    const bool befriended = contacts_ && viewer != userid && contacts_->areFriends(viewer, userid);
    user["relation"] = befriended ? kFriendRelation : kStrangerRelation;
  }

  base::Value imgs = base::member(post, "imgs").is_array() ? base::member(post, "imgs") : base::Value::array();
  base::Value minimgs =
      base::member(post, "minimgs").is_array() ? base::member(post, "minimgs") : base::Value::array();
  // Built-in pictures are appended to the post's own addresses. For i = 5 the remainder by 4 is 1,
  // which gives "clinic.png" and "clinic-small.png". Posts taken by addReply() say 0 here and show
  // just their uploads.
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
      // Compared with the real id, before it is replaced by a handle in an anonymous post.
      praised = praised || id == viewer;
      const std::optional<base::Value> shown =
          anonymous ? anonymousPerson(id, viewer, postId) : std::optional<base::Value>(author(id));
      if (!shown) return std::nullopt;
      praiselist.push_back({{"userid", anonymous ? base::member(*shown, "userid") : base::Value(id)},
                            {"nickname", base::stringMember(*shown, "nickname")}});
    }

  base::Value share = base::member(post, "share");
  if (!share.is_object()) share = {{"share_title", ""}, {"share_link", ""}, {"share_img", ""}, {"share_url", ""}};
  // A post may state a number of praises that differs from the length of its list, and the number
  // is then what is shown. Without one the list is counted; one that cannot be read shows as 0.
  const base::Value& praiseNum = base::member(post, "praiseNum");
  const std::size_t praises =
      praiseNum.is_null() ? praiselist.size()
                          : base::checkedNumber<std::size_t>(praiseNum, base::NumberReading::Leading).value_or(0);
  // The members are evaluated from first to last, so `user` has to be moved in the last one: those
  // above it still read from it.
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
  // The store keeps a mark in place of the server's address, as addReply() writes it, and this
  // run's address is filled in only here. Kept posts therefore do not depend on the address of the
  // run that took them.
  return DemoStore::resolved(made, rootURL_);
}

std::optional<base::Value> DemoCircle::page(const std::vector<base::Value>& posts, const std::string& viewer,
                                            bool anonymous) const {
  base::Value list = base::Value::array();
  for (const base::Value& post : posts) {
    std::optional<base::Value> shown = entry(post, viewer, anonymous);
    if (!shown) return std::nullopt;
    list.push_back(std::move(*shown));
  }
  return list;
}

// How many entries stand before the page asked for: page "3" of 20 entries each gives (3 - 1) * 20
// = 40.
std::size_t DemoCircle::firstOnPage(const net::form::Pairs& parameters, std::size_t pageSize) {
  const long long asked = base::integerValue(value(parameters, "page"));
  // Pages before the first are the first; one past what any list can hold stays past it, never
  // wrapped round to a page of it.
  if (asked <= 1) return 0;
  // The limit is the largest signed number although the result is unsigned. earlierNoticesReply()
  // adds its counts to the result, and the sum still fits in 64 bits.
  constexpr auto kFurthest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  const auto before = static_cast<std::uint64_t>(asked) - 1;
  return static_cast<std::size_t>(before > kFurthest / pageSize ? kFurthest : before * pageSize);
}

// The reply of unreadReply() with a page of a feed added. As in the other replies about posts and
// notices, `type` "2" means anonymous and anything else, a missing one too, real-name.
base::Value DemoCircle::listReply(const net::form::Pairs& parameters) {
  if (!written()) return DemoStore::notKept();
  const std::string viewer = value(parameters, "userid");
  const bool realName = value(parameters, "type") != "2";
  base::Value reply = unreadReply(parameters);
  std::vector<base::Value> posts;
  for (auto& post : store_->items(kPostsList, feedGroup(realName), firstOnPage(parameters), kPageSize))
    posts.push_back(std::move(post.value));
  std::optional<base::Value> list = page(posts, viewer, !realName);
  if (!list) return DemoStore::notKept();
  reply["list"] = std::move(*list);
  return reply;
}

base::Value DemoCircle::ownReply(const net::form::Pairs& parameters) {
  if (!written()) return DemoStore::notKept();
  const bool realName = value(parameters, "type") != "2";
  const std::string doctor = value(parameters, "userid");
  // In the real-name list `userid` is the doctor whose posts are listed and `touserid` the reader.
  // The anonymous list is for the doctor himself, so he is both.
  const std::string viewer = realName ? value(parameters, "touserid") : doctor;
  std::vector<base::Value> own;
  // The page is cut from the list of ids, and each post is then fetched by its id. An id without a
  // post is passed over, so such a page is shorter but the next ones do not shift.
  for (const auto& listed : store_->items(kOwnList, ownGroup(realName, doctor), firstOnPage(parameters), kPageSize))
    if (auto post = store_->item(kPostsList, base::stringMember(listed.value, "id")))
      own.push_back(std::move(post->value));
  // Asked with the reader's id alone: without `oldid` and `noldid`, the numbers of newer posts
  // come out as 0.
  base::Value message = base::member(unreadReply({{"userid", viewer}}), "message");
  std::optional<base::Value> list = page(own, viewer, !realName);
  if (!list) return DemoStore::notKept();
  return {{"code", 0}, {"msg", "获取成功"}, {"message", std::move(message)}, {"list", std::move(*list)}};
}

// ---- Taking part ----

namespace {

base::Value answer(int code, const char* msg) { return {{"code", code}, {"msg", msg}}; }

// Takes `who` out of `praisers`, or puts `who` first; whether `who` praises now.
bool turnPraise(base::Value& praisers, const std::string& who) {
  // Anything but a list starts as an empty one. The function returns right after an erase, as the
  // iterator must not be used any more.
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

// Adds a notice for a doctor; to be called within an update. Nobody and the visitor get none,
// which lets commentReply() pass the answered one without checking for an empty id. The unread
// count and the count of new notices are separate numbers that rise together here and are both
// cleared by noticesReply().
void DemoCircle::countNotice(DemoStore::Sections& sections, const std::string& pid, bool realName, base::Value notice) {
  if (pid.empty() || pid == kVisitor) return;
  base::Value& circle = sections[kSection];
  Unread counts = unreadIn(base::member(base::member(circle, "unread"), pid));
  ++(realName ? counts.realName : counts.anonymous);
  keepUnread(circle, pid, counts);
  base::Value& doctors = circle[kNoticeCounts][pid];
  NoticeCounts notices = countsIn(doctors, realName);
  ++notices.fresh;
  keepCounts(doctors, realName, notices);
  sections.addItem(kNoticesList, noticesGroup(pid, realName), base::stringMember(notice, "dynamicid"), std::move(notice));
}

base::Value DemoCircle::praiseReply(const net::form::Pairs& parameters) {
  if (!written()) return DemoStore::notKept();
  const std::string who = value(parameters, "userid");
  if (who.empty() || who == kVisitor) return answer(-1, kRefusal);
  const std::string postId = value(parameters, "dynamicid");
  const std::string commentid = value(parameters, "commentid");
  std::lock_guard lock(mutex_);
  // Set inside the update, so that a post or comment that is not there, where nothing is to be
  // written, can be told from a store that could not keep the change. The two deleting replies
  // work the same way.
  bool found = false;
  const bool kept = store_->updateSections([&](DemoStore::Sections& sections) {
    std::optional<DemoStore::Item> post = sections.item(kPostsList, postId);
    if (!post) return false;
    if (!commentid.empty() && commentid != "0") {
      // Comments are looked up by id over all posts, so the group has to be compared with the post
      // the request names.
      for (DemoStore::Item& comment : sections.itemsWithId(kCommentsList, commentid))
        if (comment.group == postId) {
          found = true;
          turnPraise(comment.value["praisers"], who);
          sections.setItem(kCommentsList, comment);
          return true;
        }
      return false;
    }
    found = true;
    const bool praises = turnPraise(post->value["praisers"], who);
    const base::Value& praiseNum = base::member(post->value, "praiseNum");
    // A stated number has to follow the list by one up or down, or the shown count would not move;
    // it never falls below 0. Without one, entry() counts the list and nothing is to be done.
    if (!praiseNum.is_null()) {
      const long long count = base::integerValue(praiseNum);
      post->value["praiseNum"] = praises ? count + 1 : std::max(0LL, count - 1);
    }
    sections.setItem(kPostsList, *post);
    return true;
  });
  if (!kept) return DemoStore::notKept();
  if (!found) return answer(-1, kRefusal);
  return answer(0, "操作成功");
}

base::Value DemoCircle::commentReply(const net::form::Pairs& parameters) {
  if (!written()) return DemoStore::notKept();
  const std::string who = value(parameters, "userid");
  const std::string content = value(parameters, "content");
  if (who.empty() || who == kVisitor) return answer(-1, kRefusal);
  if (DemoText::isBlank(content)) return answer(1, kBlankComment);
  std::lock_guard lock(mutex_);
  const std::optional<DemoStore::Item> post = store_->item(kPostsList, value(parameters, "dynamicid"));
  if (!post) return answer(-1, kRefusal);
  // The feed is taken from where the post is kept, not from the request, so the identity and the
  // notices follow the post.
  const bool realName = post->group == feedGroup(true);
  const std::string postId = base::stringMember(post->value, "id");
  // In an anonymous post the application answers a writer by his handle there.
  const std::string asked = value(parameters, "touserid");
  // The handle is turned back into the account's id before it is kept; an id that is no handle of
  // this post is used as it was sent. commentEntry() turns it into a handle again for each reader.
  const std::string touserid = realName ? asked : writers_->writerOf(asked, threadOf(postId)).value_or(asked);
  const std::string author = base::stringMember(post->value, "userid");
  std::string id;
  const bool kept = store_->updateSections([&](DemoStore::Sections& sections) {
    base::Value& circle = sections[kSection];
    // The first comment taken has last = 1 and the id "900001". The counter only goes up, so the
    // id of a deleted comment is not given again.
    const long long last = std::max<long long>(0, base::integerValue(base::member(circle, "lastCommentId"))) + 1;
    circle["lastCommentId"] = last;
    id = std::to_string(last + kFirstNewComment);
    base::Value comment = {{"id", id}, {"userid", who}, {"content", content}};
    if (!touserid.empty()) comment["touserid"] = touserid;
    sections.addItem(kCommentsList, postId, id, std::move(comment));
    // The kind's opening words are put before the comment itself. The moment taken is kept instead
    // of a text, so stampOf() can show its age.
    const auto notice = [&](const char* kind) {
      return base::Value{{"userid", who},
                         {"type", kCommentNotice},
                         {"content", kind + content},
                         {"dynamicid", postId},
                         {kTaken, DemoDay::now()}};
    };
    // Each person gets one notice at most: the author unless he wrote the comment, then the one
    // answered unless he is the writer or the author, who has been told already.
    if (author != who) countNotice(sections, author, realName, notice(kCommentedPost));
    if (touserid != who && touserid != author) countNotice(sections, touserid, realName, notice(kAnswered));
    return true;
  });
  if (!kept) return DemoStore::notKept();
  base::Value reply = answer(0, "评论成功");
  reply["commentid"] = id;
  reply["list"] = base::Value::array();
  return reply;
}

base::Value DemoCircle::commentDelReply(const net::form::Pairs& parameters) {
  if (!written()) return DemoStore::notKept();
  const std::string who = value(parameters, "userid");
  const std::string id = value(parameters, "id");
  std::lock_guard lock(mutex_);
  bool found = false;
  const bool kept = store_->updateSections([&](DemoStore::Sections& sections) {
    const std::optional<DemoStore::Item> comment = sections.item(kCommentsList, id);
    // Only the writer may delete. An empty `who` is refused separately, because a comment without
    // a `userid` reads as an empty one too and would match it.
    if (!comment || who.empty() || base::stringMember(comment->value, "userid") != who) return false;
    found = true;
    sections.removeItem(kCommentsList, comment->seq);
    return true;
  });
  if (!kept) return DemoStore::notKept();
  if (!found) return answer(-1, kRefusal);
  return answer(0, "删除成功");
}

base::Value DemoCircle::dynamicDelReply(const net::form::Pairs& parameters) {
  if (!written()) return DemoStore::notKept();
  const std::string who = value(parameters, "userid");
  const std::string id = value(parameters, "dynamicid");
  std::lock_guard lock(mutex_);
  bool found = false;
  const bool kept = store_->updateSections([&](DemoStore::Sections& sections) {
    const std::optional<DemoStore::Item> post = sections.item(kPostsList, id);
    if (!post || who.empty() || base::stringMember(post->value, "userid") != who) return false;
    found = true;
    sections.removeItem(kPostsList, post->seq);
    sections.removeGroup(kCommentsList, id);
    // The entry in the author's own list is found by the post's id, so the group's name need not
    // be built here.
    for (const DemoStore::Item& own : sections.itemsWithId(kOwnList, id)) sections.removeItem(kOwnList, own.seq);
    // The post's notices go with it: none leads to a post that is no more. Each was new, just
    // read or read before by where it stood among its doctor's notices.
    base::Value& counts = sections[kSection][kNoticeCounts];
    std::map<std::string, std::pair<NoticeCounts, NoticeCounts>> gone;  // by group: the counts, and those gone
    for (const DemoStore::Item& notice : sections.itemsWithId(kNoticesList, id)) {
      // The reverse of noticesGroup(): "10086/realName" gives the doctor 10086 and the real-name
      // feed. A group without a slash is passed over.
      const std::size_t split = notice.group.rfind('/');
      if (split == std::string::npos) continue;
      const std::string pid = notice.group.substr(0, split);
      const bool realName = notice.group.substr(split + 1) == feedGroup(true);
      auto [at, added] = gone.try_emplace(notice.group);
      if (added) at->second.first = countsIn(base::member(counts, pid), realName);
      const NoticeCounts& was = at->second.first;
      // The notice's place in the list decides which count it belongs to: with fresh 2 and
      // justRead 3, 1 above it means new, 4 means just read, and 5 or more changes neither.
      // Counting further than their sum would tell nothing more, so it is given as the limit.
      const std::size_t above = sections.itemsAfter(kNoticesList, notice.group, notice.seq, was.fresh + was.justRead);
      if (above < was.fresh)
        ++at->second.second.fresh;
      else if (above < was.fresh + was.justRead)
        ++at->second.second.justRead;
      sections.removeItem(kNoticesList, notice.seq);
    }
    for (const auto& [group, change] : gone) {
      const std::size_t split = group.rfind('/');
      const auto& [was, less] = change;
      // Only older notices went, so the counts stand; writing them anyway would create an entry
      // for a doctor who has none.
      if (less.fresh == 0 && less.justRead == 0) continue;
      keepCounts(counts[group.substr(0, split)], group.substr(split + 1) == feedGroup(true),
                 {was.fresh - less.fresh, was.justRead - less.justRead});
    }
    return true;
  });
  if (!kept) return DemoStore::notKept();
  if (!found) return answer(-1, kRefusal);
  return answer(0, "删除成功");
}

// ---- A post's page ----

base::Value DemoCircle::detailReply(const net::form::Pairs& parameters) {
  if (!written()) return DemoStore::notKept();
  const std::string viewer = value(parameters, "userid");
  const std::optional<DemoStore::Item> post = store_->item(kPostsList, value(parameters, "dynamicid"));
  if (!post) return answer(-1, kRefusal);
  const bool realName = post->group == feedGroup(true);
  // Builds the post as the feeds show it; the few latest comments it brings are then replaced by
  // the first page of all of them.
  std::optional<base::Value> data = entry(post->value, viewer, !realName);
  if (!data) return DemoStore::notKept();
  const std::string postId = base::stringMember(post->value, "id");
  // Earliest first, as on the later pages from commentPageReply(). Both go through commentList(),
  // so that a page goes on where the one before it ended.
  std::optional<base::Value> commlist = commentList(postId, viewer, 0, !realName);
  if (!commlist) return DemoStore::notKept();
  (*data)["commlist"] = std::move(*commlist);
  (*data)["is_doctor"] = base::member(base::member(unreadReply(parameters), "message"), "is_doctor");
  base::Value reply = answer(0, "获取成功");
  // The reader's own identity in an anonymous post, which he comments under.
  if (!realName) {
    // The reader is both the person and the viewer, so he gets his own id together with the
    // nickname he has in this post.
    std::optional<base::Value> user = anonymousPerson(viewer, viewer, postId);
    if (!user) return DemoStore::notKept();
    reply["user"] = std::move(*user);
  }
  reply["data"] = std::move(*data);
  return reply;
}

base::Value DemoCircle::commentPageReply(const net::form::Pairs& parameters) {
  if (!written()) return DemoStore::notKept();
  const std::string viewer = value(parameters, "userid");
  const std::optional<DemoStore::Item> post = store_->item(kPostsList, value(parameters, "dynamicid"));
  if (!post) return answer(-1, kRefusal);
  const bool realName = post->group == feedGroup(true);
  // The post is looked up first because its group tells whether the comments' writers must be
  // shown by their handles.
  std::optional<base::Value> list =
      commentList(base::stringMember(post->value, "id"), viewer, firstOnPage(parameters), !realName);
  if (!list) return DemoStore::notKept();
  base::Value reply = answer(0, "获取成功");
  reply["list"] = std::move(*list);
  return reply;
}

// A page of comments in the order they were written, from `first` on. One person who cannot be
// named fails the whole page.
std::optional<base::Value> DemoCircle::commentList(const std::string& postId, const std::string& viewer,
                                                   std::size_t first, bool anonymous) const {
  base::Value list = base::Value::array();
  for (const DemoStore::Item& comment :
       store_->items(kCommentsList, postId, first, kPageSize, DemoStore::Order::EarliestFirst)) {
    std::optional<base::Value> shown = commentEntry(comment.value, viewer, postId, anonymous);
    if (!shown) return std::nullopt;
    list.push_back(std::move(*shown));
  }
  return list;
}

// ---- The lists of doctors ----

base::Value DemoCircle::doctorListReply(const net::form::Pairs& parameters) const {
  constexpr const char* kInterested[] = {"10004", "10005", "10007"};
  constexpr const char* kVisitors[] = {DemoContacts::kApplicant, "10004"};
  const std::string viewer = value(parameters, "userid");
  // Type 1 asks for the doctors of interest and any other value for the visitors. Both lists are
  // fixed and just the relations depend on the reader, so written() is not needed here.
  const bool interested = base::intValue(value(parameters, "type")) == 1;
  const auto relation = [&](const std::string& id) {
    // Friendship is tested before waiting requests. isWaiting() is asked both ways round: "3" when
    // it holds for the viewer and the doctor, "4" when it holds for the doctor and the viewer.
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

void DemoCircle::seedNotices(const base::Value& seed) {
  // Has to come first: if the lists were filled later, written() would put its own seeded notices
  // in place of these for the doctors both name.
  if (!written()) return;
  std::lock_guard lock(mutex_);
  store_->updateSections([&](DemoStore::Sections& sections) {
    takeNotices(sections, seed);
    return true;
  });
}

// One notice as shown to `viewer`. In the anonymous feed its writer is named within the post the
// notice is about, so he has the same nickname here as on the post's page.
std::optional<base::Value> DemoCircle::noticeItem(const base::Value& notice, bool realName, const std::string& viewer) {
  const std::string userid = base::stringMember(notice, "userid");
  const std::string dynamicid = base::stringMember(notice, "dynamicid");
  const std::optional<base::Value> profile =
      realName ? std::optional<base::Value>(author(userid)) : anonymousPerson(userid, viewer, dynamicid);
  if (!profile) return std::nullopt;
  const base::Value user = {{"userid", realName ? base::Value(userid) : base::member(*profile, "userid")},
                            {"nickname", base::stringMember(*profile, "nickname")},
                            {"userphoto", base::stringMember(*profile, "photo")}};
  // The post's text is read at the time of the reply, not kept with the notice; a notice whose
  // post is not found shows an empty one.
  const std::optional<DemoStore::Item> post = dynamicid.empty() ? std::nullopt : store_->item(kPostsList, dynamicid);
  base::Value item = {{"nomalDate", stampOf(notice, "nomalDate")},
                      {"content", base::stringMember(notice, "content")},
                      {"dynamic", post ? base::stringMember(post->value, "content") : std::string()},
                      {"dynamicid", dynamicid},
                      {"type", base::stringMember(notice, "type")},
                      {"num", "1"},
                      {"userrow", std::move(user)}};
  return DemoStore::resolved(item, rootURL_);
}

base::Value DemoCircle::noticesReply(const net::form::Pairs& parameters) {
  if (!written()) return DemoStore::notKept();
  const std::string pid = value(parameters, "userid");
  const bool realName = value(parameters, "type") != "2";
  const bool known = pid != kVisitor && accounts_ && accounts_->recordsOf(pid);
  // Held from reading the counts until they are changed: a comment arriving in between would
  // otherwise be marked read without having been in the list.
  std::lock_guard lock(mutex_);
  const base::Value doctors = store_->at(kSection, kNoticeCounts, pid);
  const NoticeCounts counts = countsIn(doctors, realName);
  // The new notices are the first counts.fresh entries. The list is made before anything is
  // marked, so a name that cannot be had leaves them new.
  std::optional<base::Value> list = noticeList(pid, realName, 0, counts.fresh);
  if (!list) return DemoStore::notKept();
  // Read from now on only once that is kept.
  const bool kept = store_->updateSections([&](DemoStore::Sections& sections) {
    base::Value& circle = sections[kSection];
    // The new ones become those just read: {3, 2} turns into {0, 3}, and the 2 from the time
    // before join the earlier ones. Asked again with nothing new, it becomes {0, 0}.
    if (!doctors.is_null()) keepCounts(circle[kNoticeCounts][pid], realName, {0, counts.fresh});
    if (known) {
      Unread unread = unreadIn(base::member(base::member(circle, "unread"), pid));
      (realName ? unread.realName : unread.anonymous) = 0;
      keepUnread(circle, pid, unread);
    }
    // False when there was nothing to mark, neither counts of notices nor an account with unread
    // numbers; the store then has nothing to write.
    return !doctors.is_null() || known;
  });
  if (!kept) return DemoStore::notKept();
  return {{"code", 0}, {"msg", "获取成功"}, {"list", std::move(*list)}};
}

// Goes through the doctor's list from its newest notice, skipping `first` of them. `pid` is also
// the viewer, so a notice's writer is shown as this doctor may see him.
std::optional<base::Value> DemoCircle::noticeList(const std::string& pid, bool realName, std::size_t first,
                                                  std::size_t count) {
  base::Value list = base::Value::array();
  for (const DemoStore::Item& notice : store_->items(kNoticesList, noticesGroup(pid, realName), first, count)) {
    std::optional<base::Value> item = noticeItem(notice.value, realName, pid);
    if (!item) return std::nullopt;
    list.push_back(std::move(*item));
  }
  return list;
}

base::Value DemoCircle::earlierNoticesReply(const net::form::Pairs& parameters) {
  if (!written()) return DemoStore::notKept();
  const std::string pid = value(parameters, "userid");
  const bool realName = value(parameters, "type") != "2";
  const NoticeCounts counts = countsIn(store_->at(kSection, kNoticeCounts, pid), realName);
  // The list opened from the circle shows the notices just read above the earlier ones; a page
  // past every list is an empty one.
  const std::size_t skipped = value(parameters, "unread") == "1" ? counts.justRead : 0;
  // With 1 new notice and 3 just read, page 1 begins at entry 4 when `unread` is "1", and at entry
  // 1 otherwise. The new ones are always skipped, as they are for noticesReply() to give and mark.
  const std::size_t first = counts.fresh + skipped + firstOnPage(parameters, kNoticesPageSize);
  std::optional<base::Value> list = noticeList(pid, realName, first, kNoticesPageSize);
  if (!list) return DemoStore::notKept();
  return {{"code", 0}, {"msg", "获取成功"}, {"list", std::move(*list)}};
}

// ---- Publishing ----

void DemoCircle::keepPicturesIn(std::filesystem::path folder, std::string servedPath) {
  // Under the lock because addReply() reads both members while holding it. Until a folder is set,
  // posts are taken without their pictures.
  std::lock_guard lock(mutex_);
  pictureFolder_ = std::move(folder);
  servedPath_ = std::move(servedPath);
}

base::Value DemoCircle::addReply(const net::form::Pairs& parameters,
                                 const std::vector<net::DemoServer::Upload>& files) {
  if (!written()) return DemoStore::notKept();
  const std::string who = value(parameters, "userid");
  // A visitor, an empty id and an id without an account all end in the same refusal, before any
  // picture is looked at.
  const std::optional<DemoAccounts::Records> records =
      who.empty() || who == kVisitor || !accounts_ ? std::nullopt : accounts_->recordsOf(who);
  if (!records) return answer(-1, kRefusal);
  const bool share = value(parameters, "source") == kShareSource;
  // A share may go without words; blank words are no words, never a row of spaces.
  const std::string typed = value(parameters, "content");
  if (!share && DemoText::isBlank(typed)) return answer(1, kBlankPost);
  const std::string content = DemoText::isBlank(typed) ? std::string() : typed;
  const bool realName = value(parameters, "type") != "2";
  // The profile is asked for in the real-name feed only; an anonymous post needs just an account.
  if (realName && !isCompleteProfile(records->doctor, records->personal)) return answer(1, kProfileIncomplete);

  std::lock_guard lock(mutex_);
  // One past the last post the circle took; before its first, past every post it holds.
  long long last = std::max<long long>(0, base::integerValue(store_->at(kSection, "lastPostId")));
  // Used only until the circle has taken a post: if the largest seeded id is 57, the new post is
  // 58. After that the kept number counts on, so the id of a deleted post is not used again.
  // mutex_ is held until the post is kept, so two posts cannot get one id.
  if (last == 0) last = std::max(0LL, store_->largestId(kPostsList));
  const std::string id = std::to_string(last + 1);

  // The pictures are kept before the post is answered; a post whose pictures the server's disk
  // cannot take is refused, none of it kept.
  std::vector<std::filesystem::path> written;
  // Removes the files written so far for this post. Each file is noted in `written` as soon as it
  // is on the disk, so a failure at any later step, the store's too, leaves none behind.
  const auto refuse = [&] {
    for (const auto& kept : written) base::files::remove(kept);
    return DemoStore::notKept();
  };
  base::Value imgs = base::Value::array();
  base::Value minimgs = base::Value::array();
  for (int i = 1; i <= kMostPictures && !pictureFolder_.empty(); ++i) {
    const std::string part = "Filedata" + std::to_string(i);
    // The parts are numbered from 1 without a gap: the first number missing ends the search, even
    // if a higher one was sent.
    const auto file = std::find_if(files.begin(), files.end(), [&](const auto& one) { return one.name == part; });
    if (file == files.end()) break;
    const auto picture = ui::Image::withData(file->bytes);
    if (!picture || picture->isEmpty()) {
      base::logWarning() << "demo: " << part << " of a new post is no picture";
      // A part that is no picture is left out without refusing the post. The numbers in the names
      // go on, so post 58 with a bad second part keeps circle-58-1.jpg and circle-58-3.jpg.
      continue;
    }
    const double longer = std::max(picture->pixelWidth(), picture->pixelHeight());
    // Scales the longer side down to kSmallSide and never enlarges: a picture twice that long is
    // halved, a smaller one keeps its size. The floor of 1 keeps a very narrow picture from losing
    // a side altogether.
    const double factor = std::min(1.0, kSmallSide / longer);
    const auto small = picture->scaledToSize({std::max(1.0, picture->pixelWidth() * factor),
                                              std::max(1.0, picture->pixelHeight() * factor)});
    const std::string name = "circle-" + id + "-" + std::to_string(i) + ".jpg";
    const std::string smallName = "circle-" + id + "-" + std::to_string(i) + "-small.jpg";
    {
      // The server's disk, not the phone's: a full phone does not stop what the server keeps.
      base::storage::Elsewhere server;
      // The picture is written as it was received, and the small one as a new JPEG beside it.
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
  // The picture number of 0 keeps entry() from adding built-in ones. The praise number is set
  // rather than left out, so praiseReply() moves it with each praise. There is no `comments`
  // member, which addPost() takes as none.
  base::Value post = {{"id", id},
                      {"userid", who},
                      {"content", content},
                      {"pictures", 0},
                      {"imgs", std::move(imgs)},
                      {"minimgs", std::move(minimgs)},
                      {kTaken, DemoDay::now()},
                      {"praisers", base::Value::array()},
                      {"praiseNum", 0}};
  if (share)
    post["share"] = {{"share_title", value(parameters, "share_title")},
                     {"share_link", value(parameters, "share_link")},
                     {"share_img", value(parameters, "share_img")},
                     {"share_url", value(parameters, "share_link")},
                     {"share_source", value(parameters, "share_source")}};
  // The number and the post are kept in one update, so an id counts as used exactly when its post
  // is there.
  const bool kept = store_->updateSections([&](DemoStore::Sections& sections) {
    sections[kSection]["lastPostId"] = last + 1;
    addPost(sections, post, realName);
    return true;
  });
  // The pictures are on the disk already, so they have to be removed again when the post itself is
  // not kept.
  if (!kept) return refuse();
  return answer(0, "发表成功");
}
