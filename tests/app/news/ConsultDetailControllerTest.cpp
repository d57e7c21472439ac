// The article page: the state request after the page has loaded and what its reply shows,
// the comment badge and the count the comment list reports, collecting from the icon and
// the button, praising, a visitor's log-in, failed pages, several finishes and late
// replies, the share service's own sheet and the application's sheet, the side menu.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Account/NewLoginViewController.h"
#include "ArticleFixture.h"
#include "News/CommentController.h"
#include "News/CommentDraft.h"
#include "News/ConsultDetailController.h"
#include "News/ShareView.h"
#include "Tool/BadgeValueButton.h"
#include "services/Analytics.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "services/Share.h"
#include "support/FileOpens.h"
#include "support/OutsideFolder.h"
#include "ui/ActionSheet.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/WebView.h"
#include "ui/Window.h"

namespace news_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// Runs the article page against a fake server and checks both what it sends and what it shows. A
// test signs a doctor in or out, calls open(), queues the next reply with server.on() and then
// taps, because a request takes the reply registered when it arrives. open() replaces `page` each
// time, so one test can run many cases on fresh pages, while `resumed`, the request log and the
// signed-in doctor carry over. That is why tests clear, count or drain these between cases. The
// icon and the menu button are both checked against one collected state.
class ArticlePageTest : public PageTest {
 protected:
  std::shared_ptr<ConsultDetailController> page;
  std::vector<ArticleModel> resumed;

  // Opens the article (by default its page loads and the state `first` comes back).
  void open(const Value& first = stateReply(state(false, false, "0")), ArticleModel model = {}, bool fromList = false) {
    // Registered before the page is shown, since its first finished load already sends the state
    // request. The reply stays on the route until another server.on() replaces it, so a test that
    // wants a different later answer must register it after open().
    server.on(kStateRoute, FakeReply::json(first));
    page = AllocDeallocViewController::create<ConsultDetailController>();
    page->setTitle("咨询详情");
    // A model without an id means the standard article. A test that changes one field must
    // therefore start from article(), as a bare ArticleModel with just a url would be ignored.
    page->setArticleModel(model.id.empty() ? article() : model);
    if (fromList) {
      // Both the flag and the block are set only for a page opened from the collections list. The
      // block appends to `resumed`, which open() does not clear.
      page->setCollectFlag("CollectedList");
      page->setResumeBlock([this](const ArticleModel& gone) { resumed.push_back(gone); });
    }
    show(page);
    land();
  }
  // The same button opens and closes the menu, so a second call closes it again. The 0.4 seconds
  // let the slide end before frames are read or menu buttons tapped.
  void openMenu() {
    tap("更多");
    harness.advance(0.4);
  }
  // The icon is the custom view inside the right bar item. The cast gives null for any other kind
  // of view, and the tests use the result without a check.
  std::shared_ptr<ui::Button> icon() const {
    return std::dynamic_pointer_cast<ui::Button>(page->navigationItem()->rightBarButtonItem()->customView());
  }
  std::string iconPicture() const {
    auto picture = icon()->backgroundImageForState(ui::Control::Normal);
    return picture ? picture->name() : "";
  }
  std::shared_ptr<BadgeValueButton> badge() const { return harness.find<BadgeValueButton>(); }
  // A missing badge and a hidden one both give nullopt, so the tests ask only whether a count is
  // visible.
  std::optional<std::string> badgeText() const {
    auto shown = badge();
    return shown && !shown->isHidden() ? shown->badgeValue() : std::nullopt;
  }
  // The state on the collect button and the icon, as the doctor sees them.
  void expectCollected(bool collected) {
    // Both titles are checked so that a stale one cannot remain. This needs shows() to match a
    // whole title: 已收藏 contains 收藏, and a match on part of a title would fail the second line for
    // each collected article.
    EXPECT_TRUE(harness.shows(collected ? "已收藏" : "收藏"));
    EXPECT_FALSE(harness.shows(collected ? "收藏" : "已收藏"));
    EXPECT_EQ(iconPicture(), collected ? "collected_btn_selected" : "collected_btn_normal");
  }
  // The log-in counts only as the first controller of a presented navigation stack; one presented
  // bare or pushed later would not be found.
  bool loginShown() const {
    for (const auto& presented : harness.presentedControllers())
      if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(presented))
        if (std::dynamic_pointer_cast<NewLoginViewController>(stack->viewControllers().front())) return true;
    return false;
  }
};

TEST_F(ArticlePageTest, TheLoadedPageAsksForTheDoctorsStateAndShowsIt) {
  signIn();
  open(stateReply(state(true, true, "12")));
  // open() set the title 咨询详情, yet the bar must read 资讯详情: the page puts its own title over the
  // one it was given.
  EXPECT_EQ(page->navigationItem()->title(), "资讯详情");
  auto web = harness.find<ui::WebView>();
  ASSERT_TRUE(web && web->request());
  EXPECT_EQ(web->request()->url, server.url("a/1001.html"));
  EXPECT_EQ(web->request()->timeoutInterval, 20);

  const auto asked = requests(kStateRoute);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].route.path, "zixun/index.interface.php");
  // The names are compared as an ordered list, so a parameter that is added, dropped or moved
  // fails the test.
  EXPECT_EQ(namesOf(asked[0]), (std::vector<std::string>{"c", "a", "userid", "id", "type", "sign"}));
  EXPECT_EQ(asked[0].param("userid"), kDoctor);
  EXPECT_EQ(asked[0].param("id"), "1001");
  EXPECT_EQ(asked[0].param("type"), "1");
  // The state request signs the article id followed by the doctor id. Praising signs the same two
  // the other way round, and collecting signs the doctor id alone, so the signatures cannot be
  // shared.
  EXPECT_EQ(asked[0].param("sign"), signOf(std::string("1001") + kDoctor));

  EXPECT_TRUE(icon()->isEnabled());
  expectCollected(true);
  EXPECT_TRUE(harness.shows("已赞"));
  EXPECT_EQ(badgeText(), "12");
}

TEST_F(ArticlePageTest, TheBadgeCountsCommentsAboveTenAndFollowsEveryReport) {
  // The count shows only above 10 and is capped above 99: 10 hides the badge, 11 shows as it is,
  // 100 becomes 99+. The count may come as text or as a number, as 1234 does, and a word or a null
  // hides the badge instead of failing.
  const struct {
    Value commNum;
    std::optional<std::string> shown;
  } cases[] = {
      {"0", std::nullopt}, {"10", std::nullopt}, {"11", "11"},           {"99", "99"},
      {"100", "99+"},      {1234, "99+"},        {"many", std::nullopt}, {Value(), std::nullopt},
  };
  signIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commNum.dump());
    open(stateReply(state(false, false, c.commNum)));
    EXPECT_EQ(badgeText(), c.shown);
    if (c.shown) {
      // The origin is in the parent's coordinates, so the badge stands 5 points above the parent's
      // top edge.
      EXPECT_EQ(badge()->frame().origin, (ui::Point{15, -5}));
    }
  }

  // The comment list gets the count and reports its own when it goes away.
  open(stateReply(state(false, false, "3")));
  // The order matters. From a hidden badge at 3 the reports make it appear (12), vanish (9) and
  // come back capped (150), and the last value is the one the list must open with after the loop.
  for (const auto& [reported, shown] :
       std::vector<std::pair<int, std::optional<std::string>>>{{12, "12"}, {9, std::nullopt}, {150, "99+"}}) {
    SCOPED_TRACE(reported);
    tap("评论");
    idle();
    auto comments = std::dynamic_pointer_cast<CommentController>(harness.topViewController());
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->navigationItem()->title(), "资讯评论");
    EXPECT_EQ(comments->articleModel().id, "1001");
    // Sets the list's count by hand in place of loaded comments; going back is what makes the list
    // report it to the article page.
    comments->setCommentNums(reported);
    ASSERT_TRUE(harness.back());
    idle();
    EXPECT_EQ(badgeText(), shown);
  }
  tap("评论");
  idle();
  auto comments = std::dynamic_pointer_cast<CommentController>(harness.topViewController());
  ASSERT_TRUE(comments);
  // The page keeps the number itself, not the badge text: 99+ is on show, but the list still
  // receives 150.
  EXPECT_EQ(comments->commentNums(), 150) << "the list opens with the last count reported";
}

TEST_F(ArticlePageTest, TheCommentListBeforeAnyStateOpensWithNoComments) {
  signIn();
  // The article answers 404 and a state request would be refused with code 5, so no count has
  // reached the page when 评论 is tapped. The list must then start from 0.
  server.on("a/1001.html", FakeReply::text("<html></html>", "text/html", 404));
  server.on(kStateRoute, FakeReply::json(reply(5, "无")));
  open(reply(5, "无"));
  tap("评论");
  idle();
  auto comments = std::dynamic_pointer_cast<CommentController>(harness.topViewController());
  ASSERT_TRUE(comments);
  EXPECT_EQ(comments->commentNums(), 0);
}

TEST_F(ArticlePageTest, StateRepliesThatCannotBeReadChangeNothing) {
  // The list is missing, is text, is an array, or comes without a code; then come a refusal and a
  // reply that is no object. A readable list alone is not enough: without code 0 the reply is not
  // a success.
  const Value replies[] = {
      {{"code", 0}, {"msg", "成功"}},
      {{"code", 0}, {"list", "colle"}},
      {{"code", 0}, {"list", Value::array({1, 2})}},
      {{"msg", "成功"}, {"list", state(true, true, "50")}},
      reply(1, "失败"),
      "not an object",
  };
  signIn();
  for (const auto& bad : replies) {
    SCOPED_TRACE(bad.dump());
    // Each case begins from a full state, collected, praised and 50 comments, so a bad reply that
    // reset any of them to its default would be seen.
    open(stateReply(state(true, true, "50")));
    // Must follow open(), which registers its own reply on this route. getState() is then called
    // directly, with no reload of the article.
    server.on(kStateRoute, FakeReply::json(bad));
    page->getState();
    land();
    expectCollected(true);
    EXPECT_TRUE(harness.shows("已赞"));
    EXPECT_EQ(badgeText(), "50");
  }
}

TEST_F(ArticlePageTest, TheIconTogglesTheCollectionAndShowsTheServersWords) {
  // For the icon, code 0 means collected and code 1 means removed, and both show the server's own
  // message. Any other code, a missing code or an HTTP failure shows one fixed error and leaves
  // the state alone: code 2 with 服务器忙 still says 对不起！请求失败.
  const struct {
    const char* name;
    FakeReply answer;
    bool collected;
    ui::Application::BriefMessage message;
  } cases[] = {
      {"collected", FakeReply::json(reply(0, "收藏成功")), true, success("收藏成功")},
      {"removed", FakeReply::json(reply(1, "已取消收藏")), false, success("已取消收藏")},
      {"refused", FakeReply::json(reply(2, "服务器忙")), false, error("对不起！请求失败")},
      {"no code", FakeReply::json({{"msg", "收藏成功"}}), false, error("对不起！请求失败")},
      {"failed", FakeReply::text("", "text/html", 500), false, error("对不起！请求失败")},
  };
  signIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    // Called only to take away messages left by earlier steps, so that the comparison with exactly
    // one message below concerns this tap.
    messages();
    server.on(kCollectRoute, c.answer);
    ASSERT_TRUE(harness.tap(icon()));
    EXPECT_FALSE(icon()->isEnabled()) << "one toggle at a time";
    land();
    EXPECT_TRUE(icon()->isEnabled());
    expectCollected(c.collected);
    harness.advance(1);
    EXPECT_EQ(messages(), std::vector{c.message});

    const auto sent = requests(kCollectRoute).back();
    // The icon and the menu button use the same route but send their parameters in a different
    // order: here `a` and `userid` come first, there `c`, `a` and `collecid`.
    EXPECT_EQ(namesOf(sent), (std::vector<std::string>{"a", "userid", "c", "collecid", "sign"}));
    EXPECT_EQ(sent.param("userid"), kDoctor);
    EXPECT_EQ(sent.param("collecid"), "1001");
    EXPECT_EQ(sent.param("sign"), signOf(kDoctor));
  }
}

TEST_F(ArticlePageTest, FromTheCollectionsListAnArticleRemovedByTheIconIsHandedBackAndThePageCloses) {
  signIn();
  open(stateReply(state(true, false, "0")), {}, true);
  server.on(kCollectRoute, FakeReply::json(reply(1, "已取消收藏")));
  ASSERT_TRUE(harness.tap(icon()));
  land();
  // Brackets the delay. At 0.4 seconds after the reply the article has not been handed back and
  // the page is still on top; 0.2 seconds later both have changed. Closing at once would fail the
  // first pair of checks.
  harness.advance(0.4);
  EXPECT_TRUE(resumed.empty());
  EXPECT_EQ(harness.topViewController(), page);
  harness.advance(0.2);
  idle();
  // Exactly one hand-back is required, and the assertion must stop the test here, because the next
  // line reads the first element.
  ASSERT_EQ(resumed.size(), 1u);
  EXPECT_EQ(resumed[0].id, "1001");
  EXPECT_NE(harness.topViewController(), page);

  // Collected again, the article stays.
  resumed.clear();
  open(stateReply(state(false, false, "0")), {}, true);
  server.on(kCollectRoute, FakeReply::json(reply(0, "收藏成功")));
  ASSERT_TRUE(harness.tap(icon()));
  // The same wait in which the removed article above was handed back and its page closed, so an
  // empty `resumed` here does not just mean looking too early.
  idle();
  EXPECT_TRUE(resumed.empty());
  EXPECT_EQ(harness.topViewController(), page);
}

TEST_F(ArticlePageTest, TheButtonCollectsOrRemovesByTheOneStateAndSaysHowItWent) {
  // The code means different things on the two routes. On the collect route 1 says the server
  // removed the article, so the button ends uncollected with a success message; on the uncollect
  // route 1 is a refusal and the article stays collected. When collecting, a missing code is
  // reported like a failed connection, while an unexpected code such as 3 gets the plain failure
  // words.
  const struct {
    const char* name;
    bool collectedBefore;
    const char* route;
    FakeReply answer;
    bool collectedAfter;
    ui::Application::BriefMessage message;
  } cases[] = {
      {"collect", false, kCollectRoute, FakeReply::json(reply(0, "收藏成功")), true, success("收藏成功！")},
      {"collect, but the server removed it", false, kCollectRoute, FakeReply::json(reply(1, "已取消收藏")), false,
       success("已取消收藏")},
      {"collect refused", false, kCollectRoute, FakeReply::json(reply(3, "服务器忙")), false,
       error("对不起，收藏失败！")},
      {"collect without code", false, kCollectRoute, FakeReply::json({{"msg", "ok"}}), false,
       error("对不起，网络原因，收藏失败！")},
      {"collect failed", false, kCollectRoute, FakeReply::text("", "text/html", 500), false,
       error("对不起，网络原因，收藏失败！")},
      {"remove", true, kUncollectRoute, FakeReply::json(reply(0, "ok")), false, success("取消收藏成功")},
      {"remove refused", true, kUncollectRoute, FakeReply::json(reply(1, "服务器忙")), true, error("取消收藏失败")},
      {"remove failed", true, kUncollectRoute, FakeReply::text("", "text/html", 500), true, error("取消收藏失败")},
  };
  signIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(stateReply(state(c.collectedBefore, false, "0")));
    messages();
    server.on(c.route, c.answer);
    openMenu();
    // The request log grows over all cases, and the collect route serves several of them, so the
    // check is for one more request than before, not for one in total.
    const std::size_t before = requests(c.route).size();
    // The button is held by pointer because its title may change with the reply; a later search by
    // the old title could find nothing.
    auto collect = button(c.collectedBefore ? "已收藏" : "收藏");
    ASSERT_TRUE(harness.tap(collect));
    EXPECT_FALSE(collect->isEnabled());
    land();
    EXPECT_TRUE(collect->isEnabled());
    ASSERT_EQ(requests(c.route).size(), before + 1);
    const auto sent = requests(c.route).back();
    // The two routes order `userid` and `collecid` differently. Wrapping one side in std::string
    // makes this compare the characters, where two plain char pointers would compare addresses.
    EXPECT_EQ(namesOf(sent), c.route == std::string(kCollectRoute)
                                 ? (std::vector<std::string>{"c", "a", "collecid", "userid", "sign"})
                                 : (std::vector<std::string>{"c", "a", "userid", "collecid", "sign"}));
    EXPECT_EQ(sent.param("userid"), kDoctor);
    EXPECT_EQ(sent.param("collecid"), "1001");
    EXPECT_EQ(sent.param("sign"), signOf(kDoctor));
    harness.advance(0.6);
    expectCollected(c.collectedAfter);
    harness.advance(0.5);
    EXPECT_EQ(messages(), std::vector{c.message});
  }
}

TEST_F(ArticlePageTest, IconAndButtonShareOneState) {
  signIn();
  open();
  // Both routes answer code 0, which means collected on the first and removed on the second. The
  // fake server keeps no state, so the right title at the end depends on the page choosing the
  // right route.
  server.on(kCollectRoute, FakeReply::json(reply(0, "收藏成功")));
  server.on(kUncollectRoute, FakeReply::json(reply(0, "ok")));
  ASSERT_TRUE(harness.tap(icon()));
  idle();
  expectCollected(true);
  // The button now removes what the icon collected.
  openMenu();
  tap("已收藏");
  idle();
  // One request on each route shows that the button saw the icon's result; with a state of its own
  // it would have sent a second collect request.
  EXPECT_EQ(requests(kUncollectRoute).size(), 1u);
  EXPECT_EQ(requests(kCollectRoute).size(), 1u);
  expectCollected(false);

  // Opened from the collections list, a removal by the button hands the article back and
  // the page stays.
  open(stateReply(state(true, false, "0")), {}, true);
  openMenu();
  tap("已收藏");
  idle();
  // Only the second page has a resume block, so the single entry is from its removal. Unlike the
  // icon, the button does not close the page.
  ASSERT_EQ(resumed.size(), 1u);
  EXPECT_EQ(harness.topViewController(), page);
}

TEST_F(ArticlePageTest, PraiseSaysHowItWentAndMarksThePraisedArticle) {
  // Only code 0 marks the article as praised. Code 1 shows the server's words as an error and the
  // title stays 点赞, even though the words say it was praised before.
  const struct {
    const char* name;
    FakeReply answer;
    const char* title;
    ui::Application::BriefMessage message;
  } cases[] = {
      {"praised", FakeReply::json(reply(0, "ok")), "已赞", success("点赞成功")},
      {"praised before", FakeReply::json(reply(1, "您已经赞过了")), "点赞", error("您已经赞过了")},
      {"no code", FakeReply::json({{"msg", "ok"}}), "点赞", error("对不起，网络原因，点赞失败！")},
      {"failed", FakeReply::text("", "text/html", 500), "点赞", error("对不起，网络原因，点赞失败！")},
  };
  signIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    messages();
    server.on(kPraiseRoute, c.answer);
    openMenu();
    auto praise = button("点赞");
    ASSERT_TRUE(harness.tap(praise));
    EXPECT_FALSE(praise->isEnabled());
    land();
    EXPECT_TRUE(praise->isEnabled());
    harness.advance(0.6);
    EXPECT_TRUE(harness.shows(c.title));
    harness.advance(0.5);
    EXPECT_EQ(messages(), std::vector{c.message});
    const auto sent = requests(kPraiseRoute).back();
    EXPECT_EQ(namesOf(sent), (std::vector<std::string>{"c", "a", "id", "type", "userid", "sign"}));
    EXPECT_EQ(sent.param("id"), "1001");
    EXPECT_EQ(sent.param("type"), "1");
    // The doctor id comes first here, the reverse of the state request's signature.
    EXPECT_EQ(sent.param("sign"), signOf(std::string(kDoctor) + "1001"));
  }
}

TEST_F(ArticlePageTest, AVisitorIsAskedToLogInByEveryControlAndTheStateFollowsTheLogIn) {
  for (const char* control : {"icon", "点赞", "收藏", "评论"}) {
    SCOPED_TRACE(control);
    // Needed in each round, because the round before ended with doctor 7 logged in.
    DoctorInfo::removeDoctorInfo();
    open();
    EXPECT_EQ(requests(kStateRoute).back().param("userid"), "0") << "a visitor's state asks for doctor 0";
    // Taken after the page's own state request, so one further request on any route breaks the
    // check below.
    const std::size_t asked = server.requestCount();
    if (std::string(control) == "icon") {
      ASSERT_TRUE(harness.tap(icon()));
    } else if (std::string(control) == "评论") {
      tap("评论");
    } else {
      // 点赞 and 收藏 sit in the side menu, which must be open before they can be tapped; the icon and
      // 评论 are reached directly.
      openMenu();
      tap(control);
    }
    idle();
    EXPECT_TRUE(loginShown());
    EXPECT_EQ(server.requestCount(), asked) << "nothing is sent for a visitor";

    // A doctor logs in; back on the page, his state comes.
    signIn("7");
    // Registered before the log-in is dismissed, since it is the return to the page that sends the
    // request. Exactly one must follow, now with the new doctor's id.
    server.on(kStateRoute, FakeReply::json(stateReply(state(true, false, "0"))));
    page->dismissViewControllerAnimated(false);
    idle();
    EXPECT_EQ(server.requestCount(), asked + 1);
    EXPECT_EQ(requests(kStateRoute).back().param("userid"), "7");
    expectCollected(true);
  }
  // A doctor with a one-digit id is no visitor.
  open();
  // Nobody signs in here: doctor 7 is still there from the last round of the loop.
  server.on(kPraiseRoute, FakeReply::json(reply(0, "ok")));
  openMenu();
  tap("点赞");
  idle();
  EXPECT_FALSE(loginShown());
  EXPECT_EQ(requests(kPraiseRoute).back().param("userid"), "7");
}

TEST_F(ArticlePageTest, APageThatCannotLoadShowsTheNetworkErrorAndAsksNoState) {
  const struct {
    const char* name;
    std::string url;
  } cases[] = {
      {"unreachable", "http://127.0.0.1:9/a/1001.html"},
      {"empty", ""},
      {"no address", "not an address"},
  };
  signIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted before open(), so that a state request sent during the failed load is noticed too.
    const std::size_t asked = requests(kStateRoute).size();
    ArticleModel model = article();
    model.url = c.url;
    open(stateReply(state(true, true, "50")), model);
    idle();
    EXPECT_TRUE(harness.shows("网络出错，请重新加载! (C-1009)"));
    EXPECT_TRUE(page->view()->viewWithTag(501));
    EXPECT_FALSE(icon()->isEnabled());
    EXPECT_EQ(requests(kStateRoute).size(), asked);
    // The waiting reply would have turned the title into 已收藏. That it still reads 收藏 shows the
    // reply was neither asked for nor applied.
    EXPECT_TRUE(harness.shows("收藏"));
  }
}

// An article's address is the server's: one that names a file on the device, in any spelling,
// shows the network error, not the file's page or title; the file is never opened.
TEST_F(ArticlePageTest, ALocalAddressShowsTheNetworkErrorAndReadsNothing) {
  const testing_support::OutsideFolder outside(sandbox);
  // This local path hides the fixture's `page` within the test; open() still sets the member.
  const std::filesystem::path page = base::paths::documents() / "page.html";
  const std::filesystem::path foreign = outside.path / "page.html";
  ASSERT_TRUE(base::files::writeAtomically(page, "<title>本机页面</title>病历"));
  ASSERT_TRUE(base::files::writeAtomically(foreign, "<title>本机页面</title>PATH=/usr/bin"));
  signIn();
  // Created after both files are written, so the test's own writes are not counted.
  testing_support::FileOpens opens({page, foreign});
  // Without a working watch the count would be 0 in every round and prove nothing, so the test
  // stops here.
  ASSERT_TRUE(opens.watching());
  for (const std::filesystem::path& file : {page, foreign}) {
    // Four spellings of each file's address: the usual one, the scheme in capitals, no slashes
    // before the path, and localhost as the host. With two files that makes eight rounds.
    for (const std::string& url : std::vector<std::string>{"file://" + file.string(), "FILE://" + file.string(),
                                                           "file:" + file.string(), "file://localhost" + file.string()}) {
      SCOPED_TRACE(url);
      const std::size_t asked = requests(kStateRoute).size();
      ArticleModel model = article();
      model.url = url;
      open(stateReply(state(true, true, "50")), model);
      idle();
      EXPECT_TRUE(harness.shows("网络出错，请重新加载! (C-1009)"));
      EXPECT_EQ(harness.find<ui::WebView>()->pageTitle(), "");
      EXPECT_FALSE(icon()->isEnabled());
      EXPECT_EQ(requests(kStateRoute).size(), asked);
      EXPECT_EQ(opens.take(), 0) << "the file was opened";
    }
  }
}

TEST_F(ArticlePageTest, EveryFinishAsksAgainAndOnlyTheNewestReplyCounts) {
  signIn();
  // The frame inside the article gives the web view a second finish, so a single open() already
  // sends two state requests.
  server.on("a/1001.html", FakeReply::text("<html><body><iframe src=\"frame.html\"></iframe></body></html>"));
  server.on("a/frame.html", FakeReply::text("<html><body>frame</body></html>"));
  open();
  EXPECT_EQ(requests(kStateRoute).size(), 2u) << "the page and its frame each finish";

  // An earlier reply that comes last is dropped.
  FakeReply late = FakeReply::json(stateReply(state(true, true, "50")));
  late.delay = 0.3;
  server.on(kStateRoute, late);
  page->webViewDidFinishLoad(*harness.find<ui::WebView>());
  // The third request must have reached the server before the route's reply is replaced. Otherwise
  // it could take the quick answer meant for the fourth, and no late reply would exist.
  ASSERT_TRUE(harness.runUntil([&] { return requests(kStateRoute).size() == 3; }));
  server.on(kStateRoute, FakeReply::json(stateReply(state(false, false, "20"))));
  page->webViewDidFinishLoad(*harness.find<ui::WebView>());
  land();
  EXPECT_EQ(requests(kStateRoute).size(), 4u);
  // The fourth reply lands first with 20 comments, not collected; the third comes 0.3 seconds
  // later with 50, collected. Applying replies in order of arrival would leave 50 on show.
  expectCollected(false);
  EXPECT_EQ(badgeText(), "20");
  EXPECT_FALSE(harness.findClass("ProgressHUD")) << "every loading overlay went";
}

TEST_F(ArticlePageTest, TheShareServicesSheetSharesAMarkedAddressAndTheArticleKeepsItsOwn) {
  signIn();
  auto share = services::Share::shared();
  for (const char* app : {services::Share::kWechatApp, services::Share::kQQApp, services::Share::kSinaApp})
    share->setApplicationInstalled(app, true);
  open();
  const std::string address = server.url("a/1001.html") + "&share=1";
  // Shares twice because a mark written back into the article would add up: the second address
  // would then end in &share=1&share=1.
  for (int use = 0; use < 2; ++use) {
    page->shareAction();
    land();
    const auto sheets = harness.sheets();
    ASSERT_EQ(sheets.size(), 1u);
    std::vector<std::string> titles;
    for (int i = 0; i < sheets[0]->numberOfButtons(); ++i) titles.push_back(sheets[0]->buttonTitleAtIndex(i));
    EXPECT_EQ(titles, (std::vector<std::string>{"微信好友", "微信朋友圈", "QQ", "QQ空间", "新浪微博", "取消"}));
    ASSERT_TRUE(harness.pressAlertButton("QQ"));
    land();
    const auto post = share->posts().back();
    EXPECT_EQ(post.target, "qq");
    EXPECT_EQ(post.content.url, address) << "one mark, however often the page shares";
    EXPECT_EQ(post.content.title, "2型糖尿病血糖管理专家共识发布");
    EXPECT_EQ(post.content.text, "2型糖尿病血糖管理专家共识发布" + address);
    EXPECT_EQ(post.content.image->name(), "default_share_icon");
    EXPECT_EQ(page->articleModel().url, server.url("a/1001.html"));
  }
  // The marked address is set for these targets as well, although only QQ was pressed.
  for (const char* target : {"qq", "qzone", "wxsession", "wxtimeline"})
    EXPECT_EQ(share->targetData(target).url, address) << target;
  auto events = services::Analytics::shared()->events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "zxshare"), 2);
}

TEST_F(ArticlePageTest, TheSheetOpensOnceWithTheArticleAndNotForAPageThatHasGone) {
  signIn();
  open();
  openMenu();
  auto shareButton = button("分享");
  ASSERT_TRUE(shareButton);
  tap("分享");
  // Asks for the sheet again straight after the tap, before the run loop has had time to settle;
  // the two requests must end in one sheet.
  page->customShareAction();
  idle();
  std::vector<std::shared_ptr<ShareView>> sheets;
  // Goes through all the window's subviews, since a search that returns one sheet could not reveal
  // a second.
  for (const auto& view : harness.window()->subviews())
    if (auto sheet = std::dynamic_pointer_cast<ShareView>(view)) sheets.push_back(sheet);
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0]->title(), "2型糖尿病血糖管理专家共识发布");
  EXPECT_EQ(sheets[0]->shareText(), "2型糖尿病血糖管理专家共识发布");
  EXPECT_EQ(sheets[0]->url(), server.url("a/1001.html"));
  EXPECT_EQ(sheets[0]->shareId(), "1001");
  EXPECT_TRUE(shareButton->isEnabled());

  // The picture is on its way when the doctor leaves: no sheet comes.
  FakeReply slow = FakeReply::text("not a picture", "image/png");
  slow.delay = 0.3;
  server.on("a/picture.png", slow);
  ArticleModel model = article();
  model.image = server.url("a/picture.png");
  open(stateReply(state(false, false, "0")), model);
  openMenu();
  shareButton = button("分享");
  ASSERT_TRUE(shareButton);
  tap("分享");
  EXPECT_FALSE(shareButton->isEnabled()) << "until the picture is settled";
  // Leaves while the picture's answer is still held back by its 0.3 second delay, so it arrives
  // for a page that is no longer on the stack.
  navigation->popViewControllerAnimated(false);
  idle();
  EXPECT_FALSE(harness.find<ShareView>());
}

TEST_F(ArticlePageTest, TheSideMenuSlidesInAndOutAndGoingBackClosesItFirst) {
  signIn();
  open();
  const double width = ui::Screen::main().bounds().width();
  auto web = harness.find<ui::WebView>();
  // The menu is reached as the parent of one of its buttons. Closed, it starts exactly at the
  // screen's right edge; open, it has moved 130 points left and the article with it. On a 320
  // point screen that is 320 and 190.
  auto menu = button("点赞")->superview();
  EXPECT_EQ(menu->frame().x(), width);
  openMenu();
  EXPECT_EQ(menu->frame().x(), width - 130);
  EXPECT_EQ(web->frame().x(), -130);
  ASSERT_EQ(web->subviews().size(), 2u) << "a cover over the page";
  openMenu();
  EXPECT_EQ(menu->frame().x(), width);
  EXPECT_EQ(web->frame().x(), 0);
  EXPECT_EQ(web->subviews().size(), 1u);

  // A tap on the page closes it.
  openMenu();
  // The cover is the last subview and so lies on top of the article; it receives the tap in place
  // of the page.
  ASSERT_TRUE(harness.tap(web->subviews().back()));
  harness.advance(0.4);
  EXPECT_EQ(menu->frame().x(), width);
  EXPECT_EQ(web->subviews().size(), 1u);
  openMenu();
  EXPECT_EQ(menu->frame().x(), width - 130) << "the menu still opens after a tap closed it";

  // The menu is open at this point. Its frame can still be read after the page has left, because
  // `menu` holds a reference of its own.
  page->comeBack();
  idle();
  EXPECT_EQ(menu->frame().x(), width);
  EXPECT_NE(harness.topViewController(), page);
}

TEST(CommentDraftTest, OneDraftPerArticleAndDoctorAVisitorsUnderZero) {
  // The two ids are joined by underscores before a fixed ending. An empty second id becomes 0, so
  // drafts written without a log-in share one key per article and never get a blank part.
  EXPECT_EQ(commentDraftKey("123", "456"), "123_456_themeid.txt");
  EXPECT_EQ(commentDraftKey("123", ""), "123_0_themeid.txt");
}

}  // namespace
}  // namespace news_test
