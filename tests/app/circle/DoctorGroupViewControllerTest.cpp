// The circle screen: its three modes, the segment box and the pager with the circle's page
// flags, what each showing reloads or rebuilds, the unread badges and new-post dots, the
// publish button and panel with the profile gate, and sharing a post.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Circle/CircleFeedParts.h"
#include "Circle/CirclePostShare.h"
#include "Circle/CircleScreens.h"
#include "Circle/DoctorGroupViewController.h"
#include "Circle/FalseReDetailViewController.h"
#include "Circle/RelaNameDetailViewController.h"
#include "Circle/NoRelaNameView.h"
#include "Circle/RelaNameView.h"
#include "CircleFixture.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/BadgeValueButton.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "services/Share.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

namespace circle_test {
namespace {

using testing_support::FakeReply;

// The fixture keeps its own reference to the screen, so a test can still question it after it was
// covered or popped. Tests sign in first and then call open(), because opening already sends the
// counters request with the user's id.
class CircleScreenTest : public CircleTest {
 protected:
  std::shared_ptr<DoctorGroupViewController> screen;

  // Without an argument this opens the circle itself. A test that needs one person's posts passes
  // a screen it has already configured. Calling it again replaces the screen the helpers look at,
  // which the tests with case tables rely on.
  void open(std::shared_ptr<DoctorGroupViewController> made = nullptr) {
    screen = made ? made : AllocDeallocViewController::create<DoctorGroupViewController>();
    host(screen);
    land();
  }
  // The screen comes on screen again, as when a pushed screen is popped.
  void reappear() {
    navigation->pushViewController(ui::ViewController::create(), false);
    navigation->popViewControllerAnimated(false);
    land();
  }
  // The pager is reached as the parent of the real-name feed. That feed must exist and sit in the
  // pager, so this cannot be used after a memory warning has released the feeds.
  std::shared_ptr<ui::ScrollView> pager() {
    return std::dynamic_pointer_cast<ui::ScrollView>(screen->familyDoctorOrderView()->superview()->selfAs<ui::View>());
  }
  std::shared_ptr<ui::View> box() { return screen->navigationItem()->titleView(); }
  // Badges are collected in the order they were added to the segment box: index 0 belongs to the
  // real-name side and 1 to the anonymous side. A missing badge makes at() throw instead of
  // reading past the end.
  std::shared_ptr<BadgeValueButton> badge(int index) {
    std::vector<std::shared_ptr<BadgeValueButton>> badges;
    for (const auto& view : box()->subviews())
      if (auto found = std::dynamic_pointer_cast<BadgeValueButton>(view)) badges.push_back(found);
    return badges.at(static_cast<std::size_t>(index));
  }
  // A hidden badge and one without a value both read as "hidden", so a case can state its
  // expectation as one text.
  std::string badgeText(int index) {
    auto shown = badge(index);
    if (shown->isHidden() || !shown->badgeValue()) return "hidden";
    return *shown->badgeValue();
  }
  // The dots are picked out by their picture's name. Hidden ones are listed too, as false, so
  // comparing with a list of two also checks that there are exactly two dots.
  std::vector<bool> dots() {
    std::vector<bool> shown;
    for (const auto& view : box()->subviews())
      if (auto dot = std::dynamic_pointer_cast<ui::ImageView>(view);
          dot && dot->image() && dot->image()->name() == "信息更新")
        shown.push_back(!dot->isHidden());
    return shown;
  }
  // A view of the screen by its tag, shown or not.
  std::shared_ptr<ui::View> tagged(int tag) { return screen->view()->viewWithTag(tag); }
  std::shared_ptr<ui::View> publishButton() { return screen->navigationItem()->rightBarButtonItem()->customView(); }
  // False means either that no view with the tag was found or that the tap failed, and the
  // harness's last error tells more.
  bool tapTag(int tag) {
    auto view = harness.findTag(tag);
    return view && harness.tap(view);
  }
  // "missing" is kept apart from "0", because an accepted reply without the flag has to remove the
  // stored value and not write a zero.
  std::string isDoctorDefault() {
    const base::Value value = base::UserDefaults::standard().objectForKey("is_doctor");
    return value.is_null() ? "missing" : base::stringValue(value);
  }
};

TEST_F(CircleScreenTest, TheThreeModes) {
  signIn(doctor());
  struct Case {
    const char* what;
    // Each case holds a function and not a ready screen, so the screen is made inside the loop,
    // under that case's trace.
    std::function<std::shared_ptr<DoctorGroupViewController>()> make;
    const char* title;
    bool circle;
    double offset;
  } cases[] = {
      {"circle", [] { return AllocDeallocViewController::create<DoctorGroupViewController>(); }, "医圈", true, 0},
      {"own real-name posts",
       [] { return std::dynamic_pointer_cast<DoctorGroupViewController>(CircleScreens::doctorPosts(kPid, "王示例")); },
       "我的实名动态", false, 0},
      {"a colleague's real-name posts",
       [] { return std::dynamic_pointer_cast<DoctorGroupViewController>(CircleScreens::doctorPosts("10002", "王芳")); },
       "王芳的实名动态", false, 0},
      {"own anonymous posts",
       [] {
         // The anonymous variants come from the same constructor as the real-name ones. Both flags
         // are set before open() puts the screen up, and the pager then starts at 375, one page
         // width to the right.
         auto posts = AllocDeallocViewController::create<DoctorGroupViewController>(kPid, "王示例");
         posts->setIsFalseNameSelf(true);
         posts->setIsFalseSelfOne(true);
         return posts;
       },
       "我的匿名动态", false, 375},
      {"a colleague's anonymous posts",
       [] {
         auto posts = AllocDeallocViewController::create<DoctorGroupViewController>("10002", "王芳");
         posts->setIsFalseNameSelf(true);
         posts->setIsFalseSelfOne(true);
         return posts;
       },
       "王芳的匿名动态", false, 375},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.make());
    EXPECT_EQ(screen->title(), c.title);
    EXPECT_EQ(static_cast<bool>(box()), c.circle) << "the segment box stands for the title";
    // Outside the circle one person's posts of one kind are shown, so the pager is locked on its
    // page and cannot be swiped to the other feed.
    EXPECT_EQ(pager()->isScrollEnabled(), c.circle);
    EXPECT_EQ(pager()->contentOffset().x, c.offset);
    auto publish = publishButton();
    ASSERT_TRUE(publish);
    EXPECT_EQ(publish->tag(), 1000001);
    // The button exists in every mode and is only hidden outside the circle, which is why its tag
    // can be checked before its visibility.
    EXPECT_EQ(publish->isHidden(), !c.circle);
    // The feeds carry copies of the screen's mode and person, so these checks catch a screen that
    // was configured without passing the values on.
    EXPECT_EQ(screen->familyDoctorOrderView()->isSelf(), screen->isSelf());
    EXPECT_EQ(screen->NOfamilyDoctorOrderView()->isFalseNameSelf(), screen->isFalseNameSelf());
    EXPECT_EQ(screen->familyDoctorOrderView()->pid(), screen->pid());
  }
}

TEST_F(CircleScreenTest, ASegmentSwitchesToItsPageOrRefreshesThePageShown) {
  signIn(doctor());
  open();
  auto flags = BoolEstance::sharedInstance();
  EXPECT_TRUE(flags->isRefsh());
  EXPECT_TRUE(flags->isNiRefsh());
  EXPECT_TRUE(flags->isRelaNamePublic());

  // Requests and events pile up over a test, so both counts are noted before the tap and only the
  // difference is judged.
  auto asked = unreadRequests().size();
  auto before = eventCount();
  ASSERT_TRUE(harness.tap("匿名八卦"));
  land();
  EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"Anonymousdynamic"}));
  EXPECT_TRUE(harness.runUntil([&] { return unreadRequests().size() == asked + 1; }))
      << "the page change asks the counters when it ends";
  land();
  // The value is unset here, which is not the same as empty. It becomes set once the real-name
  // page is returned to.
  EXPECT_FALSE(screen->familyDoctorOrderView()->interestingAnonymousNewest()) << "not on the anonymous page";
  EXPECT_EQ(pager()->contentOffset().x, 375);
  // A tap on the anonymous segment lowers both flags, and a tap back on the real-name segment
  // raises both again. A swipe changes only the first, as the next test shows.
  EXPECT_FALSE(flags->isRefsh());
  EXPECT_FALSE(flags->isNiRefsh());
  // Scrolling to the top moves with the page: the feed shown takes it and the other gives it up.
  EXPECT_TRUE(screen->NOfamilyDoctorOrderView()->tableViewFalseRelaName()->scrollsToTop());
  EXPECT_FALSE(screen->familyDoctorOrderView()->YTableView()->scrollsToTop());
  // isAction tells a refresh from a switch. The first tap only changes the page and leaves it
  // unset, and the second tap on the same segment sets it.
  EXPECT_FALSE(screen->NOfamilyDoctorOrderView()->isAction());

  before = eventCount();
  ASSERT_TRUE(harness.tap("匿名八卦"));
  land();
  // The usage event belongs to the switch, so a refresh must send none and must leave the pager
  // where it is.
  EXPECT_TRUE(eventsSince(before).empty()) << "the page shown refreshes";
  EXPECT_TRUE(screen->NOfamilyDoctorOrderView()->isAction());
  EXPECT_EQ(pager()->contentOffset().x, 375);

  before = eventCount();
  ASSERT_TRUE(harness.tap("实名动态"));
  land();
  EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"realnamedynamic"}));
  EXPECT_EQ(pager()->contentOffset().x, 0);
  EXPECT_TRUE(screen->familyDoctorOrderView()->interestingAnonymousNewest()) << "back on the real-name page";
  EXPECT_TRUE(flags->isRefsh());
  EXPECT_TRUE(flags->isNiRefsh());
  // Returning is a switch as well, so the real-name feed is not marked as refreshing until its
  // segment is tapped once more.
  EXPECT_FALSE(screen->familyDoctorOrderView()->isAction());
  ASSERT_TRUE(harness.tap("实名动态"));
  land();
  EXPECT_TRUE(screen->familyDoctorOrderView()->isAction());
}

TEST_F(CircleScreenTest, ASwipeSelectsItsPageAndLeavesTheOtherFlag) {
  signIn(doctor());
  open();
  auto flags = BoolEstance::sharedInstance();
  // Swiping does not go through the segment's tap handling, so the page and the scrolling to the
  // top change, but isNiRefsh keeps the value true it had at opening.
  ASSERT_TRUE(pager()->swipeToPage(1));
  land();
  EXPECT_FALSE(flags->isRefsh());
  EXPECT_TRUE(flags->isNiRefsh()) << "left as it was";
  EXPECT_TRUE(screen->NOfamilyDoctorOrderView()->tableViewFalseRelaName()->scrollsToTop());
  // The first tap after the swipe switches, with no visible change, instead of refreshing.
  const auto before = eventCount();
  ASSERT_TRUE(harness.tap("匿名八卦"));
  land();
  // With isNiRefsh still true, the tap is handled like the first tap on an unvisited page: the
  // event goes out and no refresh starts, although the page is already in view.
  EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"Anonymousdynamic"}));
  EXPECT_FALSE(screen->NOfamilyDoctorOrderView()->isAction());
  ASSERT_TRUE(pager()->swipeToPage(0));
  land();
  EXPECT_TRUE(flags->isNiRefsh());
  EXPECT_TRUE(screen->familyDoctorOrderView()->YTableView()->scrollsToTop());
}

TEST_F(CircleScreenTest, TheFirstShowingAsksTheCountersAndLaterOnesTheRealNameFeedsToo) {
  signIn(doctor());
  open();
  // The running total goes 1, 3, 3, 5. Opening sends one request, an ordinary return sends two,
  // and the return after "dismissPhoto" sends none.
  EXPECT_EQ(unreadRequests().size(), 1u);
  EXPECT_FALSE(screen->familyDoctorOrderView()->interestingAnonymousNewest());
  screen->NOfamilyDoctorOrderView();
  reappear();
  EXPECT_EQ(unreadRequests().size(), 3u) << "the counters and the real-name feed's doctor of interest";
  // An empty text now, where it was unset after opening, so the later showing did hand the
  // real-name feed a value.
  EXPECT_EQ(screen->familyDoctorOrderView()->interestingAnonymousNewest(), "");

  // Back from a picture viewer or a name card: nothing is asked or reloaded.
  navigation->pushViewController(ui::ViewController::create(), false);
  // The notification arrives while the other screen is still on top, because it has to be known
  // before the circle shows again.
  base::NotificationCenter::defaultCenter().post("dismissPhoto");
  navigation->popViewControllerAnimated(false);
  land();
  EXPECT_EQ(unreadRequests().size(), 3u);
  reappear();
  EXPECT_EQ(unreadRequests().size(), 5u) << "the skip lasts one showing";
  // Repeated showings must not shrink or shift the table.
  EXPECT_EQ(screen->familyDoctorOrderView()->YTableView()->frame(), (ui::Rect{0, 0, 375, 622}));
}

TEST_F(CircleScreenTest, FlagsSetElsewhereReloadOrRebuildTheFeeds) {
  signIn(doctor());
  open();
  auto flags = BoolEstance::sharedInstance();
  auto realName = screen->familyDoctorOrderView();
  auto anonymous = screen->NOfamilyDoctorOrderView();

  // The page numbers serve as markers. A feed that reloads goes back to 1, while an untouched feed
  // keeps its 4 or 3, so the numbers show which of the two reloaded.
  realName->setPageOne(4);
  anonymous->setPageOne(3);
  flags->setIsDelete(true);
  reappear();
  EXPECT_EQ(realName->pageOne(), 1) << "page 1 of the real-name feed again";
  EXPECT_EQ(anonymous->pageOne(), 3);
  // The flag is used up by the showing that acts on it. Left set, it would reload the feed on each
  // later return.
  EXPECT_FALSE(flags->isDelete());
  realName->setPageOne(4);
  // An edited profile reloads the same real-name feed object in place. Replacing the feed takes
  // the sent flags further down.
  flags->setEidetUser_information(true);
  reappear();
  EXPECT_EQ(realName->pageOne(), 1);
  EXPECT_FALSE(flags->EidetUser_information());
  flags->setIsNiDelete(true);
  reappear();
  // The page had stayed at 3 through both real-name reloads, so this 1 comes from the anonymous
  // delete flag alone.
  EXPECT_EQ(anonymous->pageOne(), 1);
  EXPECT_FALSE(flags->isNiDelete());

  // An anonymous post went out: that feed is rebuilt and its page shown, with no counters asked.
  const auto asked = unreadRequests().size();
  flags->setIsRelaNamePublic(false);
  flags->setIsNISend(true);
  flags->setIsPUb(true);
  reappear();
  // An ordinary return adds two requests. Here only one is added, because this showing leaves the
  // counters out.
  EXPECT_EQ(unreadRequests().size(), asked + 1) << "the real-name feed's doctor of interest only";
  // The test still holds the old feed, so its address cannot be reused and comparing the pointers
  // proves that a new object was built.
  EXPECT_NE(screen->NOfamilyDoctorOrderView(), anonymous);
  EXPECT_FALSE(anonymous->superview()) << "the old feed left the pager";
  EXPECT_TRUE(screen->NOfamilyDoctorOrderView()->isCashGroup());
  EXPECT_TRUE(screen->NOfamilyDoctorOrderView()->isSendMessage());
  // The new feed takes over the old one's frame. Otherwise it would not lie on the page at 375
  // that the pager now shows.
  EXPECT_EQ(screen->NOfamilyDoctorOrderView()->frame(), anonymous->frame());
  EXPECT_EQ(pager()->contentOffset().x, 375);
  EXPECT_FALSE(flags->isNISend());
  EXPECT_FALSE(flags->isPUb());
  // Only the feed that the post went to is replaced, and the real-name feed stays the same object
  // with its state.
  EXPECT_EQ(screen->familyDoctorOrderView(), realName);

  // A real-name post: the real-name feed is rebuilt without the loading block and shown.
  flags->setIsRelaNamePublic(true);
  flags->setIsSend(true);
  reappear();
  EXPECT_NE(screen->familyDoctorOrderView(), realName);
  // The old feed has the loading block and the new one lacks it, so the difference comes from the
  // rebuild and not from a general setting.
  EXPECT_FALSE(screen->familyDoctorOrderView()->hasLoading());
  EXPECT_TRUE(realName->hasLoading());
  EXPECT_EQ(pager()->contentOffset().x, 0);
  // Showing the real-name page also raises this flag, the same value a tap on its segment leaves
  // behind.
  EXPECT_TRUE(flags->isRefsh());
  EXPECT_FALSE(flags->isSend());
}

TEST_F(CircleScreenTest, TheCountersShowAsBadgesAndDots) {
  signIn(doctor());
  // A badge needs a count above zero and stops at "99+": 99 shows as it is, 100 does not. Texts
  // that are no number and negative counts hide it. The dot appears only when the badge is hidden
  // and there are new posts, so 99 with 1 gives no dot while -5 with 2 gives one. The two huge
  // values must not wrap around to something small or negative.
  struct Case {
    base::Value sunread;
    base::Value snew;
    const char* badge;
    bool dot;
  } cases[] = {
      {0, 1, "hidden", true},      {"0", 0, "hidden", false},   {99, 1, "99", false},
      {"100", 1, "99+", false},    {"abc", 0, "hidden", false}, {"-5", 2, "hidden", true},
      {"1e30", 0, "99+", false},   {"1234567890123456789012345678901234567890", 0, "99+", false},
      {nullptr, "1", "hidden", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sunread.dump());
    // Both sides get the same values, so one expectation per case covers the real-name and the
    // anonymous side.
    replyUnread(unread({{"sunread", c.sunread}, {"snew", c.snew}, {"nunread", c.sunread}, {"nnew", c.snew},
                        {"is_doctor", "1"}}));
    open();
    EXPECT_EQ(badgeText(0), c.badge);
    EXPECT_EQ(badgeText(1), c.badge);
    EXPECT_EQ(dots(), (std::vector<bool>{c.dot, c.dot}));
  }
  // Different counts now, so a badge or record fed from the other side's counter would be noticed.
  replyUnread(unread({{"sunread", 7}, {"nunread", 45}}));
  open();
  // The position is checked at the right edge because a badge's width depends on its text. The box
  // is 150 wide, so its middle less 2 gives 73 and its right edge less 2 gives 148.
  EXPECT_EQ(badge(0)->frame().maxX(), 73) << "2 points left of the box's middle";
  EXPECT_EQ(badge(0)->frame().origin.y, 1);
  EXPECT_EQ(badge(1)->frame().maxX(), 148) << "2 points left of the box's right edge";
  EXPECT_EQ(screen->model().nunread, "45");
  EXPECT_EQ(screen->userMode().realname, "刘洋");
  // The counters are also passed down to both feeds, so a new reply has to reach the feeds as well
  // as the badges.
  ASSERT_TRUE(screen->familyDoctorOrderView()->notification());
  EXPECT_EQ(screen->NOfamilyDoctorOrderView()->notification()->sunread, "7");
}

TEST_F(CircleScreenTest, ARefusedCodelessOrBrokenReplyChangesNothing) {
  signIn(doctor());
  replyUnread(unread({{"sunread", 70}, {"nunread", 45}, {"snew", 1}, {"is_doctor", "1"}}));
  open();
  ASSERT_EQ(badgeText(0), "70");
  ASSERT_EQ(isDoctorDefault(), "1");
  // The second reply has counters but no code, and still counts as refused: its sunread of 0 must
  // not replace the 70. The others are a refusal, a list, a page of HTML and a server error.
  for (const FakeReply& reply : {FakeReply::json({{"code", 1}, {"msg", "请勿非法操作"}}),
                                 FakeReply::json({{"message", {{"sunread", 0}}}}),
                                 FakeReply::json(base::Value::array({1, 2})), FakeReply::text("<html>", "text/html"),
                                 FakeReply::text("", "text/html", 500)}) {
    server.on(kUnreadRoute, reply);
    reappear();
    EXPECT_EQ(badgeText(0), "70");
    EXPECT_EQ(badgeText(1), "45");
    EXPECT_EQ(isDoctorDefault(), "1");
    EXPECT_EQ(screen->model().sunread, "70");
  }
  // An accepted reply without counters clears them, and the profile flag with them.
  for (const base::Value& bare :
       {base::Value({{"code", 0}}), base::Value({{"code", 0}, {"message", "12"}, {"user", nullptr}}),
        base::Value({{"code", 0}, {"message", {1}}, {"user", "text"}})}) {
    // The counters are filled again before each bare reply. Without that, the second and third
    // cases would pass on what the first had already cleared.
    replyUnread(unread({{"sunread", 70}, {"nunread", 45}, {"is_doctor", "1"}}));
    reappear();
    ASSERT_EQ(isDoctorDefault(), "1");
    replyUnread(bare);
    reappear();
    EXPECT_EQ(badgeText(0), "hidden");
    EXPECT_EQ(badgeText(1), "hidden");
    EXPECT_EQ(dots(), (std::vector<bool>{false, false}));
    // The stored flag is removed and not set to "0". The publish gate treats both alike and asks
    // for the profile.
    EXPECT_EQ(isDoctorDefault(), "missing");
    EXPECT_EQ(screen->model().sunread, "");
  }
}

TEST_F(CircleScreenTest, OnlyTheNewestCounterReplyIsShown) {
  signIn(doctor());
  open();
  FakeReply slow = FakeReply::json(unread({{"sunread", 5}, {"nunread", 5}}));
  slow.delay = 0.5;
  server.on(kUnreadRoute, slow);
  screen->loadingNewInforMation("");
  // The slow request must have reached the server before the route gets its new reply. Otherwise
  // both requests could be answered with 7 and 8, and the test would prove nothing about their
  // order.
  ASSERT_TRUE(harness.runUntil([&] { return unreadRequests().size() == 2; }));
  replyUnread(unread({{"sunread", 7}, {"nunread", 8}}));
  screen->loadingNewInforMation("");
  land();
  // The older reply carries 5 for both counters, so a 5 in either badge would mean that it had
  // overwritten the newer one.
  EXPECT_EQ(badgeText(0), "7");
  EXPECT_EQ(badgeText(1), "8");
}

TEST_F(CircleScreenTest, ThePublishButtonOpensThePanelOrTheLogInAndNeedsTheNetwork) {
  signIn(doctor());
  open();
  // Tag 1000001 is the publish button, 100000 the dim layer and 100001 the panel. The taps open,
  // close and open again, so that the dim layer's own way of closing can be tried last.
  ASSERT_TRUE(tapTag(1000001)) << harness.lastError();
  EXPECT_FALSE(tagged(100000)->isHidden());
  EXPECT_FALSE(tagged(100001)->isHidden());
  ASSERT_TRUE(tapTag(1000001)) << harness.lastError();
  EXPECT_TRUE(tagged(100001)->isHidden()) << "the second tap closes it";
  ASSERT_TRUE(tapTag(1000001)) << harness.lastError();
  ASSERT_TRUE(tapTag(100000));
  EXPECT_TRUE(tagged(100000)->isHidden()) << "a tap on the dim layer closes it";
  EXPECT_TRUE(tagged(100001)->isHidden());

  base::Reachability::shared().setOverride(base::Reachability::Status::notReachable);
  ApiSessionManager::manager();
  // The offline status is waited for, since a tap made before it takes effect would open the
  // panel.
  ASSERT_TRUE(harness.runUntil([] { return base::Reachability::shared().status() == base::Reachability::Status::notReachable; }));
  // Messages left from before are thrown away here, so the list read below holds only what this
  // tap caused.
  ui::Application::shared().takeBriefMessages();
  ASSERT_TRUE(tapTag(1000001)) << harness.lastError();
  EXPECT_TRUE(tagged(100001)->isHidden());
  harness.advance(1);
  std::vector<std::string> shown;
  for (const auto& message : ui::Application::shared().takeBriefMessages()) shown.push_back(message.text);
  EXPECT_EQ(shown, (std::vector<std::string>{"网络异常，请检查网络连接"}));
}

TEST_F(CircleScreenTest, AVisitorIsSentToLogInEveryTime) {
  signIn(visitor());
  open();
  // Someone who is not signed in still asks for the counters, with "0" in place of a user id.
  EXPECT_EQ(unreadRequests().back().param("userid"), "0");
  ASSERT_TRUE(tapTag(1000001)) << harness.lastError();
  EXPECT_TRUE(tagged(100001)->isHidden()) << "never the panel";
  // Exactly one log-in is expected. It is dismissed before the next tap, so the later counts of
  // one do not include this one.
  ASSERT_EQ(harness.presentedControllers().size(), 1u);
  harness.presentedControllers().front()->dismissViewControllerAnimated(false);
  land();
  ASSERT_TRUE(tapTag(1000001)) << "the showing after the log-in reset the button";
  EXPECT_EQ(harness.presentedControllers().size(), 1u);
  harness.presentedControllers().front()->dismissViewControllerAnimated(false);
  land();
  // The log-in can also be asked for by notification, without the button. A count of one shows
  // that a single observer answered.
  base::NotificationCenter::defaultCenter().post("login");
  land();
  EXPECT_EQ(harness.presentedControllers().size(), 1u) << "a row's \"login\" presents it too";
}

TEST_F(CircleScreenTest, ARealNamePostNeedsACompleteProfile) {
  // A null isDoctor leaves the key out of the reply, and a null alert means that the post may go
  // ahead. The wording depends on the account: a student is asked for school and major, the others
  // for title, hospital and department.
  struct Case {
    const char* who;
    base::Value record;
    base::Value isDoctor;
    const char* alert;
  } cases[] = {
      {"doctor, 0", doctor(), "0", "需要完善姓名、职称、医院、科室等信息，才能发表实名动态"},
      {"doctor, missing", doctor(), nullptr, "需要完善姓名、职称、医院、科室等信息，才能发表实名动态"},
      {"student, 0", student(), "0", "需要完善姓名、学校、专业等信息，才能发表实名动态"},
      {"expert, 0", expert(), "0", "需要完善姓名、职称、医院、科室等信息，才能发表实名动态"},
      {"expert not yet verified, 0", unverifiedExpert(), "0", "需要完善姓名、职称、医院、科室等信息，才能发表实名动态"},
      {"doctor, complete", doctor(), "1", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    signIn(c.record);
    base::Value message = {{"sunread", 0}, {"nunread", 0}};
    if (!c.isDoctor.is_null()) message["is_doctor"] = c.isDoctor;
    replyUnread(unread(message));
    // The gate reads what the counters reply stored, so the reply is set up before the screen
    // opens and asks for it.
    open();
    ASSERT_TRUE(tapTag(1000001)) << harness.lastError();
    auto before = eventCount();
    // Tag 10001 is the real-name choice on the panel and 10002 the anonymous one.
    ASSERT_TRUE(tapTag(10001));
    land();
    if (c.alert) {
      const auto alerts = harness.alerts();
      ASSERT_EQ(alerts.size(), 1u);
      EXPECT_EQ(alerts[0]->title(), "");
      EXPECT_EQ(alerts[0]->message(), c.alert);
      EXPECT_EQ(alerts[0]->tag(), 100010);
      EXPECT_TRUE(tagged(100001)->isHidden()) << "the panel closed";
      // An incomplete profile must stop the push as well as raise the alert, so the circle is
      // still on top.
      EXPECT_EQ(navigation->topViewController(), screen);
      // The alert is cancelled here because the anonymous part below expects no alert on screen.
      ASSERT_TRUE(harness.pressAlertButton("取消"));
    } else {
      EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"Publisheddynamic"}));
      EXPECT_EQ(navigation->topViewController()->title(), "实名动态");
      harness.back();
      land();
    }
    // The anonymous button never asks.
    ASSERT_TRUE(tapTag(1000001)) << harness.lastError();
    before = eventCount();
    ASSERT_TRUE(tapTag(10002));
    land();
    EXPECT_TRUE(harness.alerts().empty());
    EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"Ananonymousdynamic"}));
    EXPECT_EQ(navigation->topViewController()->title(), "匿名动态");
  }
}

TEST_F(CircleScreenTest, CompletingTheProfileRebuildsTheRealNameFeedOnReturn) {
  signIn(doctor());
  replyUnread(unread({{"is_doctor", "0"}}));
  open();
  ASSERT_TRUE(tapTag(1000001)) << harness.lastError();
  ASSERT_TRUE(tapTag(10001));
  ASSERT_TRUE(harness.pressAlertButton("去完善"));
  land();
  // The flag is raised as soon as the user agrees to complete the profile, before anything is
  // edited. Together with the profile flag it makes the return replace the feed, where the profile
  // flag alone would only reload it.
  EXPECT_TRUE(BoolEstance::sharedInstance()->isSend());
  EXPECT_EQ(navigation->topViewController()->title(), "个人信息");
  EXPECT_TRUE(BoolEstance::sharedInstance()->EidetUser_information()) << "the editor tells the circle";
  // This is taken before going back and kept alive by the test, so the comparison after the return
  // is between two distinct objects.
  const auto feed = screen->familyDoctorOrderView();
  harness.back();
  land();
  EXPECT_NE(screen->familyDoctorOrderView(), feed);
  EXPECT_FALSE(BoolEstance::sharedInstance()->isSend());
  EXPECT_FALSE(BoolEstance::sharedInstance()->EidetUser_information());
}

TEST_F(CircleScreenTest, TheShareTextKeepsFiftyWholeCharactersAndTheLink) {
  RelaNameMode post;
  post.url = "http://h/p?id=1";
  // An emoji that the cut would split stays out whole.
  std::string emojiAtTheCut(49, 'c');
  emojiAtTheCut += "😀x";
  struct Case {
    std::string content;
    std::string title;
  } cases[] = {
      {std::string(51, 'a'), std::string(50, 'a')},
      {std::string(50, 'b'), std::string(50, 'b')},
      {"", "  "},
      {emojiAtTheCut, std::string(49, 'c')},
  };
  for (const auto& c : cases) {
    post.content = c.content;
    const auto share = CircleFeed::shareTextOf(post.content, post.url, CircleFeed::ShareCut::Characters);
    EXPECT_EQ(share.title, c.title);
    EXPECT_EQ(share.link, "http://h/p?id=1&share=1");
    EXPECT_EQ(share.text, c.title + "http://h/p?id=1&share=1");
  }
  post.url.clear();
  const auto unlinked = CircleFeed::shareTextOf(post.content, post.url, CircleFeed::ShareCut::Characters);
  EXPECT_EQ(unlinked.link, "") << "a post without an address goes without a link";
  // The content is still the last case's, so the title is the 49 letters. With no link to add, the
  // text is the title alone.
  EXPECT_EQ(unlinked.text, unlinked.title);
}

TEST_F(CircleScreenTest, ASharedPostGoesWithItsFirstPictureOrTheDefaultIconAndKeepsItsAddress) {
  signIn(doctor());
  auto share = services::Share::shared();
  // The share targets need their apps present, so these are declared installed before a sheet is
  // asked for.
  for (const char* app : {services::Share::kWechatApp, services::Share::kQQApp, services::Share::kSinaApp})
    share->setApplicationInstalled(app, true);
  open();
  RelaNameMode post;
  post.url = server.url("p/1.html");
  post.content = "基层义诊记";
  // The same post is shared twice. If the mark were added to the post itself, the second round
  // would send it twice over. The check after the loop confirms that the post's address is
  // unchanged.
  for (int use = 0; use < 2; ++use) {
    const auto before = eventCount();
    screen->shareTheMessage(post);
    land();
    EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"yqListShare"}));
    const auto sheets = harness.sheets();
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_TRUE(harness.pressAlertButton("QQ"));
    land();
    const auto sent = share->posts().back();
    // This address has no query part, yet the mark is still joined with an ampersand, the same
    // form as for an address that has one.
    EXPECT_EQ(sent.content.url, post.url + "&share=1") << "one mark, however often";
    EXPECT_EQ(sent.content.text, "基层义诊记" + post.url + "&share=1");
    ASSERT_TRUE(sent.content.image);
    // The post has no pictures yet, so the icon stands in for one.
    EXPECT_EQ(sent.content.image->name(), "default_share_icon");
  }
  EXPECT_EQ(post.url, server.url("p/1.html"));
  // One share fills in the title for all four targets, whichever button was pressed.
  for (const char* target : {"qq", "qzone", "wxsession", "wxtimeline"})
    EXPECT_EQ(share->targetData(target).title, "基层义诊记") << target;

  // The first full-size picture goes with the post.
  server.on("big1.png", FakeReply::text(ui::Image::withPixels(40, 30, std::vector<std::uint8_t>(40 * 30 * 4, 90))->pngData(),
                                        "image/png"));
  post.imgs = {server.url("big1.png"), server.url("big2.png")};
  screen->shareTheMessage(post);
  // The sheet comes only after the picture has been fetched, so it is waited for and not expected
  // at once.
  ASSERT_TRUE(harness.runUntil([&] { return harness.sheets().size() == 1; }));
  ASSERT_TRUE(harness.pressAlertButton("QQ"));
  land();
  ASSERT_TRUE(share->posts().back().content.image);
  EXPECT_EQ(share->posts().back().content.image->size(), (ui::Size{40, 30}));

  // A picture that cannot be had still opens the sheet, with the default icon.
  post.imgs = {"http://127.0.0.1:9/none.jpg"};
  screen->shareMessage(post);
  land();
  ASSERT_TRUE(harness.runUntil([&] { return harness.sheets().size() == 1; }));
  ASSERT_TRUE(harness.pressAlertButton("QQ"));
  land();
  EXPECT_EQ(share->posts().back().content.image->name(), "default_share_icon");

  // A screen that has gone before the picture came opens no sheet.
  screen->shareMessage(post);
  navigation->popViewControllerAnimated(false);
  land();
  // The condition is always false, so this just lets half a second pass. The absence of a sheet
  // means something only after the picture request has had time to end. The test still holds the
  // screen, so it is the leaving that must stop the sheet, not the object's destruction.
  harness.runUntil([] { return false; }, 0.5);
  EXPECT_TRUE(harness.sheets().empty());
}

TEST_F(CircleScreenTest, AMemoryWarningOffScreenReleasesTheViewAndTheFeeds) {
  signIn(doctor());
  open();
  screen->didReceiveMemoryWarning();
  EXPECT_TRUE(screen->isViewLoaded()) << "kept while it shows";
  auto flags = BoolEstance::sharedInstance();
  navigation->pushViewController(ui::ViewController::create(), false);
  land();
  // The old feed is held on purpose: it stays alive after the release, so the rebuilt one cannot
  // have the same address.
  const auto feed = screen->familyDoctorOrderView();
  // Lowered by hand so that finding it true later proves that the rebuild set it, and not that it
  // was left over.
  flags->setIsRefsh(false);
  screen->didReceiveMemoryWarning();
  EXPECT_FALSE(screen->isViewLoaded());
  // Asking for the feed after a release gives null and does not build one, so code that runs while
  // the screen is covered has to allow for that.
  EXPECT_FALSE(screen->familyDoctorOrderView());
  navigation->popViewControllerAnimated(false);
  land();
  ASSERT_TRUE(screen->familyDoctorOrderView());
  EXPECT_NE(screen->familyDoctorOrderView(), feed) << "built as at load";
  EXPECT_TRUE(flags->isRefsh());
  // Loading the view a second time must replace the box's contents. Badges and dots added on top
  // of the old ones would push the count above eight.
  EXPECT_EQ(box()->subviews().size(), 8u) << "one segment box, one set of badges and dots";
  base::NotificationCenter::defaultCenter().post("login");
  land();
  // An observer registered again at each load would present a second log-in here.
  EXPECT_EQ(harness.presentedControllers().size(), 1u) << "observed once";
}

TEST_F(CircleScreenTest, APostDeletedOnItsPageAfterAMemoryWarningStillGoesToItsFeed) {
  signIn(doctor());
  constexpr const char* kDeleteRoute = "index.interface.php?a=dynamic&m=dynamic_del";
  server.on(kDeleteRoute, FakeReply::json({{"code", 0}}));
  for (const bool realName : {true, false}) {
    SCOPED_TRACE(realName ? "real-name" : "anonymous");
    open();
    RelaNameMode post;
    post.id = "107";
    // The post is given the signed-in user's own id, as its deletion is what is being tried.
    post.userid = kPid;
    if (realName)
      screen->goDeatilViewControllerForRelaNameDetailView(post);
    else
      screen->goDeatilViewControllerForFalseRelaNameDetailView(post);
    land();
    // The detail page is kept before the warning, because its callback is called later, when the
    // circle's view and feeds are already gone.
    const auto page = navigation->topViewController();
    screen->didReceiveMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    // The server keeps its log over both rounds, so each round counts from its own start.
    const std::size_t sent = server.requestsTo(kDeleteRoute).size();
    if (realName)
      std::dynamic_pointer_cast<RelaNameDetailViewController>(page)->deleteThisMe()(post);
    else
      std::dynamic_pointer_cast<FalseReDetailViewController>(page)->deleteSecond()(post);
    // The deletion goes to the feed the screen holds at the tap, built again as the next
    // showing would build it, not to one the warning let go.
    EXPECT_TRUE(realName ? static_cast<bool>(screen->familyDoctorOrderView())
                         : static_cast<bool>(screen->NOfamilyDoctorOrderView()));
    land();
    const auto asked = server.requestsTo(kDeleteRoute);
    // Exactly one more request: a deletion lost with the released feed would give none, and one
    // sent by two feeds would give two.
    ASSERT_EQ(asked.size(), sent + 1);
    EXPECT_EQ(asked.back().param("dynamicid"), "107");
  }
}

TEST_F(CircleScreenTest, WhatTheFeedsAskForOpensOverTheCircle) {
  signIn(doctor());
  open();
  RelaNameMode post;
  post.id = "107";
  screen->goDeatilViewControllerForRelaNameDetailView(post);
  land();
  EXPECT_EQ(navigation->topViewController()->title(), "动态详情");
  harness.back();
  land();
  screen->goDeatilViewControllerForFalseRelaNameDetailView(post);
  land();
  EXPECT_EQ(navigation->topViewController()->title(), "动态详情");
  harness.back();
  land();
  for (int number : {1, 2}) {
    // Cleared before the call, so the request below can only come from the flag that this opening
    // sets.
    BoolEstance::sharedInstance()->setIsNotDideSelect(false);
    const auto asked = server.requestsTo("index.interface.php?a=dcMsg&m=message_list").size();
    screen->goNottificationCenterViewController(number);
    land();
    // The notices page asks for the list as it opens and lowers the flag again, so opening it
    // later by another way does not start from a stale value.
    EXPECT_EQ(server.requestsTo("index.interface.php?a=dcMsg&m=message_list").size(), asked + 1)
        << "the notices see the flag and ask for the new ones";
    EXPECT_FALSE(BoolEstance::sharedInstance()->isNotDideSelect()) << "consumed";
    // The number picks the kind of notices, 1 for real-name and 2 for anonymous, and the title is
    // where the choice shows.
    EXPECT_EQ(navigation->topViewController()->title(), number == 1 ? "我的实名通知" : "我的匿名八卦");
    harness.back();
    land();
  }
  screen->showAddFriendViewController("10004");
  land();
  EXPECT_EQ(navigation->topViewController()->title(), "验证消息");
  harness.back();
  land();
  screen->pushUserInformationViewController();
  land();
  EXPECT_EQ(navigation->topViewController()->title(), "个人信息");
}

}  // namespace
}  // namespace circle_test
