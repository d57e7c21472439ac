// The two feeds: the first load from the kept last reply or the server, pages and pulls,
// one request at a time, what a reply of each kind does to the list, the offline copy, the
// flags and the refreshing strips; the unread banner, the loading overlay, the empty view,
// the doctor-of-interest request and the sections.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Circle/BoolEstance.h"
#include "Circle/CircleFeedCache.h"
#include "Circle/CircleFeedParts.h"
#include "Circle/InterestedCell.h"
#include "Circle/NoRelaNameView.h"
#include "Circle/RelaNameView.h"
#include "CircleFixture.h"
#include "support/CountedTableAsks.h"
#include "base/Files.h"
#include "base/KeyedArchiver.h"
#include "base/UserDefaults.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

namespace circle_test {
namespace {

using testing_support::FakeReply;


// A post of a list reply.
base::Value post(const std::string& id, const std::string& text = "文字") {
  // Every post has the same author and zero counts, so the rows of a test differ by id alone and
  // comparing ids is enough to compare lists.
  return {{"id", id}, {"userid", "10001"}, {"nickname", "李明"}, {"content", text}, {"praiseNum", "0"},
          {"commentNum", "0"}, {"user", {{"userid", "10001"}, {"job", "主任医师"}}}};
}
// A list reply of the posts `ids`.
base::Value feedPage(const std::vector<std::string>& ids, const std::string& sunread = "7") {
  // Starting from an explicit array makes feedPage({}) send an empty list and not a null one. The
  // feeds treat the two differently: an empty page brings the brief message or the placeholder, a
  // null list an alert.
  base::Value list = base::Value::array();
  for (const auto& id : ids) list.push_back(post(id));
  // nunread is fixed at "3" and only sunread can be chosen. The null "extra" is there so that a
  // test can see whether the kept copy holds the whole reply.
  return {{"code", 0}, {"msg", ""}, {"message", {{"sunread", sunread}, {"is_doctor", "0"}, {"nunread", "3"}}},
          {"list", list}, {"extra", nullptr}};
}

// Works for both feed types, as each has rows() whose entries carry an id. The order is that of
// the list, so a comparison also checks the sorting and the place of added pages.
template <typename Feed>
std::vector<std::string> idsOf(const Feed& feed) {
  std::vector<std::string> ids;
  for (const auto& row : feed.rows()) ids.push_back(row.id);
  return ids;
}

// Signs a doctor in, gives both list routes a default reply and shows feeds under a fresh holder.
// A test changes what the server says by calling server.on again for the same route; the newest
// reply then answers the requests that follow.
class CircleFeedsTest : public CircleTest {
 public:
  std::shared_ptr<ui::ViewController> holder;
  // Points to the real-name feed shown last. Showing another one replaces it, so a test that needs
  // both must copy the pointer first.
  std::shared_ptr<RelaNameView> realName;
  std::shared_ptr<NoRelaNameView> anonymous;
  // Both feeds append the first id they report here, in the order they report it; a test that
  // shows both must allow for the entries of the first.
  std::vector<std::string> firstIds;

  // Two posts on the common list and one on the own-posts list, with no id in common, so the ids
  // in a feed tell which route filled it.
  CircleFeedsTest() {
    signIn(doctor());
    server.on(kListRoute, FakeReply::json(feedPage({"120", "119"})));
    server.on(kOwnRoute, FakeReply::json(feedPage({"90"})));
  }
  void hostHolder() {
    holder = ui::ViewController::create();
    host(holder);
  }
  // Makes the feed (set up by `setUp` before it shows) and shows it.
  void showRealName(const std::function<void(RelaNameView&)>& setUp = {}) {
    // The order matters: adding the feed to the holder's view starts its first load, so the
    // callback and the flags of `setUp` must be in place before that. `setUp` runs after the
    // callback is set and can replace it. On return the first reply has been handled; a test that
    // looks at the feed before the reply builds it by hand instead.
    hostHolder();
    realName = RelaNameView::create({0, 0, 375, 667});
    realName->setFirstID([this](const std::string& id, const std::string&) { firstIds.push_back(id); });
    if (setUp) setUp(*realName);
    holder->view()->addSubview(realName);
    land();
  }
  // Follows the same order as showRealName. A real-name feed shown earlier stays in `realName` and
  // can still be used beside this one.
  void showAnonymous(const std::function<void(NoRelaNameView&)>& setUp = {}) {
    hostHolder();
    anonymous = NoRelaNameView::create({0, 0, 375, 667});
    anonymous->setNiChangeFirst([this](const std::string& id) { firstIds.push_back(id); });
    if (setUp) setUp(*anonymous);
    holder->view()->addSubview(anonymous);
    land();
  }
  std::vector<testing_support::RecordedRequest> lists() { return server.requestsTo(kListRoute); }
  // Writes a reply where the feed looks for its kept page, so it must run before the feed is
  // shown. It returns void because ASSERT_TRUE needs that.
  static void keep(const char* file, const base::Value& reply) {
    ASSERT_TRUE(base::KeyedArchiver::archiveRootObject(reply, CircleFeed::cachePath(file)));
  }
  // Gives an empty result both when no page is kept and when the kept page has no posts. A test
  // that must tell these apart asks readCache directly.
  static std::vector<std::string> keptIds(const char* file) {
    std::vector<std::string> ids;
    const auto kept = CircleFeed::readCache(file);
    if (kept)
      for (const auto& entry : (*kept)["list"]) ids.push_back(base::stringMember(entry, "id"));
    return ids;
  }
  void replyList(const base::Value& reply) { server.on(kListRoute, FakeReply::json(reply)); }
  template <typename Feed>
  void pullUp(Feed& feed, ui::TableView& table) {
    // The pull must be accepted, or the checks after it would look at the old list. A failed
    // ASSERT here leaves only this helper, not the test that called it.
    ASSERT_TRUE(table.refreshFooter()->pull());
    land();
    (void)feed;
  }
  // The loading overlay is recognised by its view tag, the same one that the overlay test counts
  // among the subviews.
  bool overlayShown(ui::View& feed) { return static_cast<bool>(feed.viewWithTag(40000004)); }
};

TEST_F(CircleFeedsTest, AFirstStartAsksPageOneAndKeepsAPageThatBringsPosts) {
  showRealName();
  ASSERT_EQ(lists().size(), 1u);
  EXPECT_EQ(lists()[0].param("page"), "1");
  EXPECT_EQ(lists()[0].param("oldid"), "0");
  EXPECT_EQ(idsOf(*realName), (std::vector<std::string>{"120", "119"}));
  // pageOne is the page to ask for next, not the page last shown: page 1 has brought posts, so it
  // moved from 1 to 2.
  EXPECT_EQ(realName->pageOne(), 2);
  EXPECT_EQ(firstIds, (std::vector<std::string>{"120"}));
  EXPECT_EQ(realName->relaOldID(), "120");
  EXPECT_EQ(keptIds("course.plist"), (std::vector<std::string>{"120", "119"}));
  const auto kept = CircleFeed::readCache("course.plist");
  ASSERT_TRUE(kept);
  EXPECT_TRUE((*kept)["extra"].is_null()) << "the whole reply, nulls kept";
  EXPECT_FALSE(realName->isRefshing());
  EXPECT_FALSE(overlayShown(*realName));

  showAnonymous();
  // The server's record goes on from the real-name feed's request, so the anonymous feed's first
  // request is the second entry, at index 1.
  ASSERT_EQ(lists().size(), 2u);
  // No post is listed yet, so there is no id to page by. Once posts are listed, the id of the
  // first goes here.
  EXPECT_EQ(lists()[1].param("noldid"), "");
  EXPECT_EQ(lists()[1].param("type"), "2");
  EXPECT_EQ(idsOf(*anonymous), (std::vector<std::string>{"120", "119"}));
  EXPECT_EQ(keptIds("courseni.plist"), (std::vector<std::string>{"120", "119"}));
}

TEST_F(CircleFeedsTest, TheKeptPageShowsFirstThenPageOneReplacesIt) {
  keep("course.plist", feedPage({"101", "100"}));
  FakeReply slow = FakeReply::json(feedPage({"120"}));
  // The delay leaves time to look at the feed while only the kept page can have filled it. For the
  // same reason showRealName is not used, since it waits for the reply.
  slow.delay = 0.3;
  server.on(kListRoute, slow);
  hostHolder();
  realName = RelaNameView::create({0, 0, 375, 667});
  holder->view()->addSubview(realName);
  EXPECT_EQ(idsOf(*realName), (std::vector<std::string>{"101", "100"})) << "shown before the reply";
  // The kept reply itself says is_doctor "0", so this "1" is not read from its message.
  EXPECT_EQ(realName->is_doctor(), "1") << "a kept page with posts";
  land();
  EXPECT_EQ(idsOf(*realName), (std::vector<std::string>{"120"}));
  EXPECT_EQ(lists().at(0).param("page"), "1");
}

TEST_F(CircleFeedsTest, OfflineTheKeptPostsStayAndNothingIsSent) {
  keep("course.plist", feedPage({"101", "100"}));
  keep("courseni.plist", feedPage({"201"}));
  // The override must come before the feed is shown, because the first load is what looks at the
  // network state.
  base::Reachability::shared().setOverride(base::Reachability::Status::notReachable);
  showRealName();
  EXPECT_EQ(idsOf(*realName), (std::vector<std::string>{"101", "100"}));
  EXPECT_TRUE(lists().empty());
  ASSERT_EQ(harness.alerts().size(), 1u);
  EXPECT_EQ(harness.alerts()[0]->title(), "您暂处于无网状态，请开启WIFI/4G/3G网络");
  // The first alert is pressed away so that the empty check at the end of the test speaks for the
  // anonymous feed alone.
  harness.pressAlertButton("我知道了");
  showAnonymous();
  EXPECT_EQ(idsOf(*anonymous), (std::vector<std::string>{"201"}));
  EXPECT_TRUE(lists().empty());
  EXPECT_TRUE(harness.alerts().empty()) << "only the real-name feed warns";
}

// The page to ask for goes 1, 2, 3, 4 as three pages bring posts, then 5 after an empty page 4,
// and stays 5 after a refusal. The list grows by each page, while the kept file holds a single
// page.
TEST_F(CircleFeedsTest, PagesFollowPullUpsAndTheKeptPageIsTheLastWithPosts) {
  showRealName();
  server.on(kListRoute, FakeReply::json(feedPage({"110", "109"})));
  pullUp(*realName, *realName->YTableView());
  server.on(kListRoute, FakeReply::json(feedPage({"100"})));
  pullUp(*realName, *realName->YTableView());
  EXPECT_EQ(idsOf(*realName), (std::vector<std::string>{"120", "119", "110", "109", "100"}));
  EXPECT_EQ(lists().back().param("page"), "3");
  EXPECT_EQ(lists().back().param("oldid"), "0") << "the real-name list pages by page alone";
  // Page 3 brought only post 100, and the file holds just that: each page with posts overwrites
  // the one before and is not added to it.
  EXPECT_EQ(keptIds("course.plist"), (std::vector<std::string>{"100"}));

  // Past the end: the page still advances and the message shows; the kept page stays.
  server.on(kListRoute, FakeReply::json(feedPage({})));
  pullUp(*realName, *realName->YTableView());
  EXPECT_EQ(realName->pageOne(), 5);
  EXPECT_EQ(harness.briefMessages().back(), "没有更多动态了");
  EXPECT_TRUE(realName->YTableView()->refreshHeader()->isHidden());
  EXPECT_EQ(keptIds("course.plist"), (std::vector<std::string>{"100"}));
  // A refusal keeps the list, the page and the kept page.
  server.on(kListRoute, FakeReply::json({{"code", 1}, {"msg", "忙"}, {"list", base::Value::array()}}));
  pullUp(*realName, *realName->YTableView());
  // A reply whose code is not 0 does not count as a page, so the next pull-up asks for page 5
  // again and no page is skipped.
  EXPECT_EQ(realName->pageOne(), 5);
  EXPECT_EQ(idsOf(*realName).size(), 5u);
  EXPECT_EQ(keptIds("course.plist"), (std::vector<std::string>{"100"}));
  EXPECT_FALSE(realName->isRefshing());
}

// The first post listed is 120, so the anonymous feed sends 120 as its key. The second page brings
// 118 and 120: 118 goes to the end and 120 is dropped, as it is listed already.
TEST_F(CircleFeedsTest, TheAnonymousFeedPagesByTheFirstPostItListed) {
  showAnonymous();
  server.on(kListRoute, FakeReply::json(feedPage({"118", "120"})));
  pullUp(*anonymous, *anonymous->tableViewFalseRelaName());
  EXPECT_EQ(lists().back().param("noldid"), "120");
  EXPECT_EQ(lists().back().param("page"), "2");
  EXPECT_EQ(idsOf(*anonymous), (std::vector<std::string>{"120", "119", "118"})) << "a post listed already stays once";
  ASSERT_TRUE(anonymous->tableViewFalseRelaName()->refreshHeader()->pull());
  land();
  EXPECT_EQ(lists().back().param("noldid"), "120") << "a pull-down keeps the key";
  EXPECT_EQ(lists().back().param("page"), "1");
  // The list now has the order of the reply, 118 before 120. Nothing of the old list is merged in,
  // or 119 would still be there.
  EXPECT_EQ(idsOf(*anonymous), (std::vector<std::string>{"118", "120"})) << "page 1 replaces the list";
}

// A flag left set would block later requests and a strip left turning would never close, so both
// feeds go through each kind of bad reply in turn. They are shown once, before the loop, so a
// state left behind by one case would also disturb the next.
TEST_F(CircleFeedsTest, EveryEndOfARequestClearsTheFlagAndStopsBothStrips) {
  struct Case {
    const char* what;
    FakeReply reply;
  } cases[] = {
      {"a null list", FakeReply::json({{"code", 0}, {"list", nullptr}})},
      {"a list that is no array", FakeReply::json({{"code", 0}, {"list", "text"}})},
      {"a refusal", FakeReply::json({{"code", 2}, {"msg", "忙"}})},
      {"a reply without code", FakeReply::json({{"list", base::Value::array()}})},
      {"no reply", FakeReply::text("", "text/html", 500)},
  };
  // Both feeds load a good page first. The check at the end of each pass then shows that a bad
  // reply leaves the real-name posts in place.
  showRealName();
  showAnonymous();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on(kListRoute, c.reply);
    realName->refshViewInforMation();
    land();
    EXPECT_FALSE(realName->isRefshing());
    EXPECT_FALSE(realName->YTableView()->refreshHeader()->isRefreshing());
    EXPECT_FALSE(realName->YTableView()->refreshFooter()->isRefreshing());
    EXPECT_FALSE(overlayShown(*realName));
    // Clears what the real-name feed may have raised, such as the alert for a null list, before
    // the anonymous feed takes its turn.
    harness.pressAlertButton("确定");
    anonymous->refshViewInforMationFalse();
    land();
    EXPECT_FALSE(anonymous->isSecRefshing());
    EXPECT_FALSE(anonymous->tableViewFalseRelaName()->refreshHeader()->isRefreshing());
    EXPECT_EQ(idsOf(*realName), (std::vector<std::string>{"120", "119"}));
  }
  // The refresh still works after all of them.
  server.on(kListRoute, FakeReply::json(feedPage({"130"})));
  // Counted just before the refresh, so the check asks for exactly one new request however many
  // the cases above have sent.
  const auto sent = lists().size();
  realName->refshViewInforMation();
  land();
  EXPECT_EQ(lists().size(), sent + 1);
  EXPECT_EQ(idsOf(*realName), (std::vector<std::string>{"130"}));
}

// A null list with code 0 is taken as the end of the feed and gives an alert, unlike an empty
// array, which gives a brief message.
TEST_F(CircleFeedsTest, ANullListSaysTheFeedIsLoaded) {
  showRealName();
  server.on(kListRoute, FakeReply::json({{"code", 0}, {"list", nullptr}}));
  realName->refshViewInforMation();
  land();
  ASSERT_EQ(harness.alerts().size(), 1u);
  EXPECT_EQ(harness.alerts()[0]->message(), "动态加载完");
}

// Two rules for a request that is still pending: a later page is not sent at all, while page 1 is
// sent at once and makes the pending reply void. Without the second rule the late post 50 would
// end up in the refreshed list.
TEST_F(CircleFeedsTest, APageOneRequestSupersedesAPendingOneAndALaterPageWaits) {
  showRealName();
  FakeReply slow = FakeReply::json(feedPage({"50"}));
  slow.delay = 0.5;
  server.on(kListRoute, slow);
  ASSERT_TRUE(realName->YTableView()->refreshFooter()->pull());
  // Waits only until the server has received the request; its reply is due 0.5 s later, so the
  // request is still pending in the lines below.
  ASSERT_TRUE(harness.runUntil([&] { return lists().size() == 2; }));
  // A second pull-up while it is pending sends nothing.
  realName->YTableView()->refreshFooter()->endRefreshing();
  // Any page after the first will do here. With page 1 the request would be sent, as the next step
  // shows.
  realName->setPageOne(3);
  realName->requestConnection();
  EXPECT_EQ(lists().size(), 2u);
  // A pull-down replaces it: the older reply is dropped.
  server.on(kListRoute, FakeReply::json(feedPage({"130", "129"})));
  realName->setPageOne(1);
  realName->requestConnection();
  land();
  ASSERT_TRUE(harness.runUntil([&] { return lists().size() == 3; }));
  // The condition is never true, so this runs for the full 0.8 s. That is longer than the 0.5 s
  // delay, so the dropped reply has had its chance to arrive before the list is checked.
  harness.runUntil([] { return false; }, 0.8);
  land();
  EXPECT_EQ(idsOf(*realName), (std::vector<std::string>{"130", "129"}));
  // One page landed, so the next is 2. Had the dropped reply counted as well, the page would have
  // moved on further.
  EXPECT_EQ(realName->pageOne(), 2);
}

// An empty first page means different things. With no doctor of interest the table has nothing to
// show: the placeholder appears and the page stays 1. With one known, the table still has that
// row, so the reply counts as the end of the list and the page moves to 2.
TEST_F(CircleFeedsTest, AnEmptyListGetsThePlaceholderOnlyWithoutADoctorOfInterest) {
  server.on(kListRoute, FakeReply::json(feedPage({})));
  showRealName();
  auto placeholders = [&] { return harness.findShowing("暂无数据") != nullptr; };
  EXPECT_TRUE(placeholders());
  EXPECT_EQ(realName->pageOne(), 1) << "the empty first page stops";
  // With a doctor of interest known, an empty page is no empty list.
  replyUnread(unread({{"sunread", 0}, {"is_doctor", "1"}}));
  realName->reqNewInforMationViewInterestingList("");
  land();
  // isNUll is true while no doctor of interest is known; this makes sure that the answer was taken
  // before the next empty page arrives.
  EXPECT_FALSE(realName->isNUll());
  realName->refshViewInforMation();
  land();
  EXPECT_EQ(realName->pageOne(), 2);
  EXPECT_EQ(harness.briefMessages().back(), "没有更多动态了");
  // Posts take the placeholder away.
  server.on(kListRoute, FakeReply::json(feedPage({"120"})));
  realName->setPageOne(1);
  realName->requestConnection();
  land();
  EXPECT_FALSE(placeholders());

  server.on(kListRoute, FakeReply::json(feedPage({})));
  showAnonymous();
  EXPECT_TRUE(harness.findShowing("暂无数据"));
}

// Several flags affect the kept page. isSend and isNISend sit in the shared object and are cleared
// by the first feed that acts on them. isCashGroup and isSendMessage belong to one feed: the first
// hides the kept posts but is cleared by the cache read, the second leaves out the read itself.
TEST_F(CircleFeedsTest, PublishFlagsAndTheFreshFeedSkipTheKeptPage) {
  keep("course.plist", feedPage({"101"}));
  keep("courseni.plist", feedPage({"201"}));
  BoolEstance::sharedInstance()->setIsSend(true);
  server.on(kListRoute, FakeReply::json(feedPage({"120"}, "0")));
  FakeReply slow = FakeReply::json(feedPage({"120"}, "0"));
  // With the delay, rows seen right after the feed is added could only be kept ones, so an empty
  // list proves that the kept page was left out.
  slow.delay = 0.3;
  server.on(kListRoute, slow);
  hostHolder();
  realName = RelaNameView::create({0, 0, 375, 667});
  holder->view()->addSubview(realName);
  EXPECT_TRUE(idsOf(*realName).empty()) << "isSend: straight to the server";
  EXPECT_FALSE(BoolEstance::sharedInstance()->isSend());
  land();

  BoolEstance::sharedInstance()->setIsNISend(true);
  anonymous = NoRelaNameView::create({0, 0, 375, 667});
  holder->view()->addSubview(anonymous);
  EXPECT_TRUE(idsOf(*anonymous).empty());
  EXPECT_FALSE(BoolEstance::sharedInstance()->isNISend());
  land();

  // A feed made after a publish shows nothing kept, whatever the flags.
  auto fresh = RelaNameView::create({0, 0, 375, 667});
  fresh->setIsCashGroup(true);
  fresh->setIsSendMessage(true);
  const auto sent = lists().size();
  holder->view()->addSubview(fresh);
  EXPECT_TRUE(fresh->rows().empty());
  // Adding the feed sends nothing by itself yet; the request goes out while land() runs, which is
  // why the count is checked on both sides of it.
  EXPECT_EQ(lists().size(), sent);
  land();
  EXPECT_EQ(lists().size(), sent + 1);
  EXPECT_EQ(lists().back().param("page"), "1");
  EXPECT_TRUE(fresh->isCashGroup()) << "no cache read: the flag waits";

  // The loads above have overwritten the kept page, so it is written again with a post of its own,
  // 101, that this feed must not show.
  keep("course.plist", feedPage({"101"}));
  auto cached = RelaNameView::create({0, 0, 375, 667});
  cached->setIsCashGroup(true);
  holder->view()->addSubview(cached);
  EXPECT_TRUE(cached->rows().empty());
  EXPECT_FALSE(cached->isCashGroup()) << "the cache read clears it";
  land();
}

// Each file must be treated as if nothing were kept: the first load still asks for page 1 and
// shows what the server sends. The cases range from bytes that are no archive to proper archives
// with the wrong content.
TEST_F(CircleFeedsTest, ABrokenOrForeignKeptFileIsNoPage) {
  struct Case {
    const char* what;
    std::function<void()> write;
  } cases[] = {
      {"truncated",
       [] {
         auto bytes = base::KeyedArchiver::archivedDataWithRootObject(feedPage({"101"}));
         ASSERT_TRUE(bytes);
         std::string text(bytes->begin(), bytes->end());
         ASSERT_TRUE(base::files::writeAtomically(CircleFeed::cachePath("course.plist"), text.substr(0, text.size() / 2)));
       }},
      {"foreign", [] { ASSERT_TRUE(base::files::writeAtomically(CircleFeed::cachePath("course.plist"), "<html>")); }},
      {"an array", [] { keep("course.plist", base::Value::array({1, 2})); }},
      {"an empty dictionary", [] { keep("course.plist", base::Value::object()); }},
      {"50 MB", [] {
         ASSERT_TRUE(base::files::writeAtomically(CircleFeed::cachePath("course.plist"),
                                                  std::string(50u << 20, 'b')));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew on each pass, since the load of the pass before has replaced the file with a
    // good page.
    c.write();
    const auto sent = lists().size();
    showRealName();
    EXPECT_EQ(lists().size(), sent + 1);
    EXPECT_EQ(idsOf(*realName), (std::vector<std::string>{"120", "119"}));
  }
}

TEST_F(CircleFeedsTest, TheBannerShowsTheUnreadNoticesOfItsFeed) {
  showRealName();
  showAnonymous();
  // The real-name feed reads sunread and the anonymous one nunread; the two differ in each case,
  // so a feed reading the wrong one is noticed. Numbers up to 99 show as they are and 100 becomes
  // 99+. Zero, a negative number, text and an empty string all hide the banner, for which the
  // title is null.
  struct Case {
    const char* sunread;
    const char* nunread;
    const char* realNameTitle;
    const char* anonymousTitle;
  } cases[] = {{"7", "3", "7条消息通知", "3条消息通知"},
               {"100", "99", "99+条消息通知", "99条消息通知"},
               {"0", "abc", nullptr, nullptr},
               {"", "-2", nullptr, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sunread);
    messageMode counters;
    counters.sunread = c.sunread;
    counters.nunread = c.nunread;
    realName->reqNewInforMationViewNewNotification(counters);
    anonymous->reqNewInforMationViewNewNotification(counters);
    for (auto [banner, table, title] :
         {std::tuple{realName->banner(), realName->YTableView(), c.realNameTitle},
          std::tuple{anonymous->banner(), anonymous->tableViewFalseRelaName(), c.anonymousTitle}}) {
      EXPECT_EQ(banner.button->isHidden(), title == nullptr);
      EXPECT_EQ(banner.arrow->isHidden(), title == nullptr);
      if (title) {
        EXPECT_EQ(banner.button->titleForState(ui::Control::Normal).value_or(""), title);
      }
      // The banner takes 35 points off the top of the table: 622 - 35 = 587, so the lower edge
      // stays at 35 + 587 = 622. Without a banner the table gets the space back.
      EXPECT_EQ(table->frame(), title ? ui::Rect(0, 35, 375, 587) : ui::Rect(0, 0, 375, 622));
    }
  }
  // One doctor's posts show no banner.
  auto own = RelaNameView::create({0, 0, 375, 667});
  // This feed is not added to any view and so loads nothing; setIsSelf alone has to keep the
  // banner away, even with 7 unread.
  own->setIsSelf(true);
  messageMode counters;
  counters.sunread = "7";
  own->reqNewInforMationViewNewNotification(counters);
  EXPECT_TRUE(own->banner().button->isHidden());
  EXPECT_EQ(own->YTableView()->frame(), ui::Rect(0, 0, 375, 622));
}

// Listens to both feeds at once, with one method that serves both interfaces. The number tells
// them apart: 1 from the real-name feed, 2 from the anonymous one.
class NoticesDelegate : public relaNameViewDelegate, public NOrelaNameViewDelegate {
 public:
  std::vector<int> opened;
  void goNottificationCenterViewController(int number) override { opened.push_back(number); }
};

TEST_F(CircleFeedsTest, ABannerTapOpensItsNoticesWhenSomebodyListens) {
  showRealName();
  showAnonymous();
  realName->moreNottificationAction();
  EXPECT_FALSE(BoolEstance::sharedInstance()->isSNot()) << "nobody listens: nothing changes";
  // The feeds are handed weak pointers, so this local must live until the taps below are done.
  auto delegate = std::make_shared<NoticesDelegate>();
  realName->setDelegate(std::weak_ptr<relaNameViewDelegate>(delegate));
  anonymous->setDelegate(std::weak_ptr<NOrelaNameViewDelegate>(delegate));
  realName->moreNottificationAction();
  anonymous->moreNottificationAction();
  EXPECT_EQ(delegate->opened, (std::vector<int>{1, 2}));
  EXPECT_TRUE(BoolEstance::sharedInstance()->isSNot());
  EXPECT_TRUE(BoolEstance::sharedInstance()->isNNot());
}

TEST_F(CircleFeedsTest, TheDoctorOfInterestRequestAndItsAnswers) {
  showRealName();
  // Nothing here asks for the doctor of interest directly: the list reply does, with the first
  // listed post, 120, as its key.
  const auto asked = unreadRequests();
  ASSERT_FALSE(asked.empty()) << "the list reply asks for the doctor of interest";
  EXPECT_EQ(asked.back().param("oldid"), "120");
  EXPECT_EQ(asked.back().param("noldid"), "0");
  EXPECT_FALSE(realName->isNUll());
  EXPECT_EQ(realName->usermode().userid, "10004");

  // Before any post: "0", kept.
  auto early = RelaNameView::create({0, 0, 375, 667});
  // Not added to a view, so it has no posts and no first id. The argument goes out as noldid,
  // apart from the feed's own key.
  early->reqNewInforMationViewInterestingList("212");
  land();
  EXPECT_EQ(early->relaOldID(), "0");
  EXPECT_EQ(unreadRequests().back().param("oldid"), "0");
  EXPECT_EQ(unreadRequests().back().param("noldid"), "212");

  // The reply says is_doctor "1" but names no user. The default is still written, while the
  // missing userid alone is enough for no doctor of interest to be known.
  replyUnread({{"code", 0}, {"message", {{"is_doctor", "1"}}}, {"user", {{"userid", ""}}}});
  realName->reqNewInforMationViewInterestingList("");
  land();
  EXPECT_TRUE(realName->isNUll());
  EXPECT_EQ(base::UserDefaults::standard().stringForKey("is_doctor").value_or("missing"), "1");
  EXPECT_EQ(realName->heightForFooterInSection(*realName->YTableView(), 0), 1e-8);

  // Each pass first gets a good answer and checks that it was taken, so the isNUll that follows is
  // due to the bad one. The first bad reply carries is_doctor "0"; the default staying "1" shows
  // that a failed answer does not reach it.
  for (const FakeReply& bad : {FakeReply::json({{"code", 1}, {"message", {{"is_doctor", "0"}}}}),
                               FakeReply::json(base::Value::array({1})), FakeReply::text("", "text/html", 500)}) {
    server.on(kUnreadRoute, FakeReply::json(unread({{"is_doctor", "1"}})));
    realName->reqNewInforMationViewInterestingList("");
    land();
    ASSERT_FALSE(realName->isNUll());
    server.on(kUnreadRoute, bad);
    realName->reqNewInforMationViewInterestingList("");
    land();
    EXPECT_TRUE(realName->isNUll());
    EXPECT_EQ(base::UserDefaults::standard().stringForKey("is_doctor").value_or("missing"), "1") << "no default written";
  }
}

TEST_F(CircleFeedsTest, OneOverlayAtATimeAndNoneAfterTheFirstPullUp) {
  FakeReply slow = FakeReply::json(feedPage({"120"}));
  slow.delay = 0.3;
  server.on(kListRoute, slow);
  hostHolder();
  realName = RelaNameView::create({0, 0, 375, 667});
  holder->view()->addSubview(realName);
  // The first request is still waiting for its delayed reply, so this asks for page 1 with the
  // overlay already up.
  realName->setPageOne(1);
  realName->requestConnection();
  // Counted over the subviews, because a lookup by tag gives one view and could not show a second
  // overlay.
  int overlays = 0;
  for (const auto& view : realName->subviews()) overlays += view->tag() == 40000004;
  EXPECT_EQ(overlays, 1) << "a second request keeps the one overlay";
  land();
  EXPECT_FALSE(overlayShown(*realName));
  ASSERT_TRUE(realName->YTableView()->refreshFooter()->pull());
  // Checked before land(), while the request of the pull-up is still running; afterwards the
  // overlay would be gone in either case.
  EXPECT_FALSE(overlayShown(*realName)) << "after the first pull-up";
  land();
}

// With these flags the posts come from another route, and what belongs to the common list is left
// out: no first id is reported, no page is kept and the gap for the doctor of interest closes.
TEST_F(CircleFeedsTest, OneDoctorsPostsComeFromTheOwnPostsRequest) {
  showRealName([](RelaNameView& feed) {
    feed.setPid("10002");
    feed.setIsSelf(true);
    feed.setIsSelfOne(true);
  });
  EXPECT_TRUE(lists().empty());
  ASSERT_EQ(server.requestsTo(kOwnRoute).size(), 1u);
  EXPECT_EQ(server.requestsTo(kOwnRoute)[0].param("userid"), "10002");
  EXPECT_EQ(idsOf(*realName), (std::vector<std::string>{"90"}));
  EXPECT_TRUE(firstIds.empty()) << "no first id from one doctor's posts";
  EXPECT_FALSE(CircleFeed::readCache("course.plist")) << "nothing kept";
  EXPECT_EQ(realName->heightForFooterInSection(*realName->YTableView(), 0), 1e-8);
  server.on(kOwnRoute, FakeReply::json(feedPage({})));
  ASSERT_TRUE(realName->YTableView()->refreshFooter()->pull());
  land();
  EXPECT_EQ(harness.briefMessages().back(), "没有更多动态了");
  EXPECT_TRUE(realName->YTableView()->refreshFooter()->isHidden());
  EXPECT_EQ(server.requestsTo(kOwnRoute).size(), 2u);

  server.on(kOwnRoute, FakeReply::json(feedPage({"90"})));
  showAnonymous([](NoRelaNameView& feed) {
    feed.setIsFalseNameSelf(true);
    feed.setIsFalseSelfOne(true);
  });
  // No user was chosen for this feed, so it asks for 10086, the id that the deletion test below
  // uses for the doctor's own posts.
  EXPECT_EQ(server.requestsTo(kOwnRoute).back().param("userid"), "10086");
  EXPECT_EQ(idsOf(*anonymous), (std::vector<std::string>{"90"}));
}

TEST_F(CircleFeedsTest, SectionsAndTheirGaps) {
  showRealName();
  showAnonymous();
  auto& real = *realName->YTableView();
  auto& anon = *anonymous->tableViewFalseRelaName();
  // Two posts and the row of interest make three sections, so post n of the real-name feed is in
  // section n + 1 counting from 0. The anonymous feed has no such row, and its sections match its
  // posts.
  EXPECT_EQ(realName->numberOfSections(real), 3) << "the doctor-of-interest row, then a post each";
  EXPECT_EQ(anonymous->numberOfSections(anon), 2);
  // The heights are compared exactly, because the feeds return these tiny constants as they are
  // and do not compute them.
  EXPECT_EQ(realName->heightForHeaderInSection(real, 1), 1e-10);
  EXPECT_EQ(anonymous->heightForHeaderInSection(anon, 0), 1e-9);
  EXPECT_EQ(realName->heightForFooterInSection(real, 0), 20) << "a doctor of interest is known";
  EXPECT_EQ(realName->heightForFooterInSection(real, 2), 20);
  EXPECT_EQ(anonymous->heightForFooterInSection(anon, 1), 20);
  EXPECT_EQ(realName->heightForRowAtIndexPath(real, ui::IndexPath::forRow(0, 0)), 123.5) << "the doctor-of-interest strip";
}

// Scrolled down a feed page by page, as a finger pulls each next page up: what the last page
// asked of the feed (its rows' heights) and how many of the rows the table made still live,
// once `depth` pages are listed. Both stay as they were at a tenth of the depth.
template <typename Feed>
struct DeepScroll {
  // The posts of its pages have ids from `firstId` down.
  DeepScroll(CircleFeedsTest& test, Feed& feed, ui::TableView& table, int firstId)
      : test(test), feed(feed), table(table), nextId(firstId) {}

  // The order of these members matters: `counted` is built from `table`, and members are
  // initialised in the order they are declared. The references must outlive the struct.
  CircleFeedsTest& test;
  Feed& feed;
  ui::TableView& table;
  std::shared_ptr<testing_support::CountedTableAsks> counted = testing_support::CountedTableAsks::between(table);
  // Weak pointers note a row without keeping it alive. owner_less orders them by owner and not by
  // address, so an entry keeps its place after its row is gone, and a reused row is entered once.
  std::set<std::weak_ptr<ui::TableViewCell>, std::owner_less<>> made;
  // Runs on across all pages and calls of to(), so no id comes twice; a repeated post could be
  // dropped and the page would then be short.
  int nextId;
  // Starts at 1 because the feed has listed its first page before this struct is made.
  int pages = 1;

  // heightsAsked is for the last page alone, since each page overwrites it. rowsAlive covers all
  // rows seen since the start.
  struct Figures {
    int heightsAsked = 0;
    std::size_t rowsAlive = 0;
  };
  // Goes on from where the last call stopped: to(10) pulls 9 pages, and to(100) after it 90 more,
  // 99 in all. A depth already reached pulls nothing and reports 0 heights.
  Figures to(int depth) {
    Figures figures;
    for (; pages < depth; ++pages) {
      std::vector<std::string> ids;
      for (int i = 0; i < 20; ++i) ids.push_back(std::to_string(nextId--));
      test.replyList(feedPage(ids));
      // Taken right before the pull, so the figure covers the pull and its reply but not the
      // scrolling that follows.
      const int before = counted->rowHeights;
      test.pullUp(feed, table);
      figures.heightsAsked = counted->rowHeights - before;
      // Scrolling to the end and laying out makes the table produce the rows of the new page;
      // without it visibleCells would still give the old ones.
      table.setContentOffset(table.maximumContentOffset());
      table.layoutIfNeeded();
      for (const auto& cell : table.visibleCells()) made.insert(cell);
    }
    // Were rows not reused, this number would grow with each page; with reuse it stays near what
    // fits on the screen.
    figures.rowsAlive = static_cast<std::size_t>(
        std::count_if(made.begin(), made.end(), [](const auto& cell) { return !cell.expired(); }));
    return figures;
  }
};

TEST_F(CircleFeedsTest, APageDeepInAFeedAsksForItsOwnPostsAloneAndTheRowsAreReused) {
  showRealName();
  DeepScroll<RelaNameView> real{*this, *realName, *realName->YTableView(), 1000000};
  const auto at10 = real.to(10);
  const auto at100 = real.to(100);
  // The first page had 2 posts and 99 pages of 20 follow: 2 + 1980 = 1982. A full count also
  // proves that no page was lost or cut short on the way.
  EXPECT_EQ(realName->rows().size(), 2u + 99 * 20);
  EXPECT_EQ(at100.heightsAsked, at10.heightsAsked) << "page 10 asked " << at10.heightsAsked << " heights";
  EXPECT_LE(at100.heightsAsked, 20 + 1) << "its twenty posts and the row of interest";
  EXPECT_LE(at100.rowsAlive, at10.rowsAlive) << "rows alive after 10 pages: " << at10.rowsAlive;

  showAnonymous();
  // The ids start far from those of the real-name run, which went from 1000000 down to 998021. Its
  // last page is also this feed's first, so going on from near there could repeat posts that are
  // already listed.
  DeepScroll<NoRelaNameView> anon{*this, *anonymous, *anonymous->tableViewFalseRelaName(), 2000000};
  const auto anonAt10 = anon.to(10);
  const auto anonAt100 = anon.to(100);
  EXPECT_EQ(anonymous->rows().size(), 20u + 99 * 20) << "the real-name feed's last page, then 99 pages";
  EXPECT_EQ(anonAt100.heightsAsked, anonAt10.heightsAsked) << "page 10 asked " << anonAt10.heightsAsked << " heights";
  EXPECT_LE(anonAt100.heightsAsked, 20);
  EXPECT_LE(anonAt100.rowsAlive, anonAt10.rowsAlive) << "rows alive after 10 pages: " << anonAt10.rowsAlive;
}

// The row goes only after a reply with code 0, not when the deletion is asked for. A refusal
// raises an alert and leaves both posts.
TEST_F(CircleFeedsTest, ADeletedPostLeavesOnlyWhenTheServerDeletedIt) {
  showRealName();
  server.on("index.interface.php?a=dynamic&m=dynamic_del", FakeReply::json({{"code", -1}, {"msg", "请勿非法操作"}}));
  realName->deleteUserInforDynamicID("120", realName->rows().front());
  land();
  ASSERT_EQ(harness.alerts().size(), 1u);
  EXPECT_EQ(harness.alerts()[0]->message(), "删除失败");
  EXPECT_EQ(idsOf(*realName).size(), 2u);
  harness.pressAlertButton("确定");
  server.on("index.interface.php?a=dynamic&m=dynamic_del", FakeReply::json({{"code", 0}}));
  realName->deleteUserInforDynamicID("120", realName->rows().front());
  land();
  EXPECT_EQ(idsOf(*realName), (std::vector<std::string>{"119"}));
}

TEST_F(CircleFeedsTest, APostDeletedFromTheDoctorsOwnPostsLeavesTheFeedsThatStillShowIt) {
  // The feed stays behind the doctor's own posts, where he deletes post 120.
  showRealName();
  // showRealName below puts the doctor's own posts into `realName`; this copy keeps the feed alive
  // and within reach.
  const auto feed = realName;
  showAnonymous();
  server.on(kOwnRoute, FakeReply::json(feedPage({"120", "90"})));
  showRealName([](RelaNameView& own) {
    own.setPid("10086");
    own.setIsSelf(true);
    own.setIsSelfOne(true);
  });
  // Both lists hold post 120 now, and loading the own posts has not touched the feed behind them.
  ASSERT_EQ(idsOf(*feed), (std::vector<std::string>{"120", "119"}));

  server.on("index.interface.php?a=dynamic&m=dynamic_del", FakeReply::json({{"code", -1}, {"msg", "请勿非法操作"}}));
  realName->deleteUserInforDynamicID("120", realName->rows().front());
  land();
  harness.pressAlertButton("确定");
  EXPECT_EQ(idsOf(*feed), (std::vector<std::string>{"120", "119"})) << "a refused deletion leaves it everywhere";

  server.on("index.interface.php?a=dynamic&m=dynamic_del", FakeReply::json({{"code", 0}}));
  realName->deleteUserInforDynamicID("120", realName->rows().front());
  land();
  EXPECT_EQ(idsOf(*realName), (std::vector<std::string>{"90"}));
  EXPECT_EQ(idsOf(*feed), (std::vector<std::string>{"119"})) << "no row left that opens a post that is gone";
  // The deletion was made through another view, yet the anonymous feed drops the post too, without
  // a new request from the test.
  EXPECT_EQ(idsOf(*anonymous), (std::vector<std::string>{"119"}));
}

TEST_F(CircleFeedsTest, ADeletionThatDidNotGoThroughSaysSoInBothFeeds) {
  struct Case {
    const char* what;
    bool anonymousFeed;
    FakeReply reply;
    // Null stands for the case without a reply, where the user gets the brief message and no
    // alert.
    const char* alert;  // or else the brief network message
  } cases[] = {
      {"real-name, refused", false, FakeReply::json({{"code", -1}, {"msg", "请勿非法操作"}}), "删除失败"},
      {"real-name, no reply", false, FakeReply::text("", "text/html", 500), nullptr},
      {"anonymous, refused", true, FakeReply::json({{"code", -1}, {"msg", "请勿非法操作"}}), "删除失败"},
      {"anonymous, no reply", true, FakeReply::text("", "text/html", 500), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on("index.interface.php?a=dynamic&m=dynamic_del", c.reply);
    // The brief messages add up over the cases, so the count before the deletion is what tells a
    // new message from one of an earlier case.
    const std::size_t briefs = harness.briefMessages().size();
    if (c.anonymousFeed) {
      showAnonymous();
      // The anonymous feed takes the row alone, while the real-name feed takes the id as well.
      anonymous->deleteThisMessageViewControllerRelaNameMode(anonymous->rows().front());
    } else {
      showRealName();
      realName->deleteUserInforDynamicID("120", realName->rows().front());
    }
    land();
    if (c.alert) {
      ASSERT_EQ(harness.alerts().size(), 1u);
      EXPECT_EQ(harness.alerts()[0]->message(), c.alert);
      harness.pressAlertButton("确定");
    } else {
      EXPECT_TRUE(harness.alerts().empty());
      const auto said = harness.briefMessages();
      ASSERT_GT(said.size(), briefs);
      EXPECT_EQ(said.back(), "网络异常，请检查网络连接");
    }
    EXPECT_EQ(c.anonymousFeed ? idsOf(*anonymous) : idsOf(*realName), (std::vector<std::string>{"120", "119"}));
  }
}

// Offline no answer about a doctor of interest arrives, but the first section stays in the table.
// It must then take up no room: height 0 where it is 123.5 with a doctor, a plain cell, and a
// footer of 1e-8 in place of 20.
TEST_F(CircleFeedsTest, OfflineTheRealNameFeedDrawsNoEmptyDoctorRow) {
  keep("course.plist", feedPage({"120", "119"}));
  base::Reachability::shared().setOverride(base::Reachability::Status::notReachable);
  showRealName();
  harness.pressAlertButton("我知道了");
  EXPECT_TRUE(lists().empty());
  EXPECT_EQ(idsOf(*realName), (std::vector<std::string>{"120", "119"}));
  auto& table = *realName->YTableView();
  const auto first = ui::IndexPath::forRow(0, 0);
  EXPECT_EQ(realName->heightForRowAtIndexPath(table, first), 0.0);
  EXPECT_FALSE(std::dynamic_pointer_cast<InterestedCell>(realName->cellForRowAtIndexPath(table, first)));
  EXPECT_EQ(realName->heightForFooterInSection(table, 0), 1e-8);
}

}  // namespace
}  // namespace circle_test
