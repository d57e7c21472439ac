// The article page's comment bar: the composer over the keyboard and back at rest after a
// send, the count and the comment list a send opens, a visitor's send, drafts on the page
// and in the list, the return key and keyboard notices without an end frame.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Account/NewLoginViewController.h"
#include "ArticleFixture.h"
#include "CommentFixture.h"
#include "News/CommentComposer.h"
#include "News/CommentController.h"
#include "News/CommentDraft.h"
#include "News/ConsultDetailController.h"
#include "Tool/BadgeValueButton.h"
#include "base/DurableSteps.h"
#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/UserDefaults.h"
#include "support/BlankTexts.h"
#include "ui/AlertView.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/TextView.h"

namespace news_test {
namespace {

using base::Value;
using testing_support::FakeReply;
using Messages = std::vector<ui::Application::BriefMessage>;

class ArticleCommentBarTest : public PageTest {
 protected:
  std::shared_ptr<ConsultDetailController> page;

  void open(const std::string& commNum = "10") {
    server.on(kStateRoute, FakeReply::json(stateReply(state(false, false, commNum))));
    server.on(kCommentRoute, FakeReply::json(reply(0, "评论成功")));
    server.on(kCommentListRoute, FakeReply::json(listReply(Value::array())));
    page = AllocDeallocViewController::create<ConsultDetailController>();
    page->setArticleModel(article());
    show(page);
    land();
    messages();
  }
  std::shared_ptr<CommentComposer> composer() const { return page->composer(); }
  void write(const std::string& text) {
    tap("请输入您的评论");
    harness.advance(0.3);
    ASSERT_TRUE(harness.type(text)) << harness.lastError();
    harness.advance(0.4);
  }
  std::shared_ptr<CommentController> list() const {
    return std::dynamic_pointer_cast<CommentController>(harness.topViewController());
  }
  bool loginShown() const {
    for (const auto& presented : harness.presentedControllers())
      if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(presented))
        if (std::dynamic_pointer_cast<NewLoginViewController>(stack->viewControllers().front())) return true;
    return false;
  }
};

TEST_F(ArticleCommentBarTest, TheComposerRisesOnTheKeyboardAndASendOpensTheListWithTheCountRaised) {
  signIn();
  open("10");
  EXPECT_GE(composer()->frame().minY(), page->view()->bounds().height()) << "below the bottom edge at rest";
  write("共识很实用，感谢分享。");
  EXPECT_TRUE(composer()->tvComment()->isFirstResponder());
  EXPECT_DOUBLE_EQ(composer()->bottom()->constant(), ui::Keyboard::kHeight);
  EXPECT_DOUBLE_EQ(composer()->frame().maxY(), page->view()->bounds().height() - ui::Keyboard::kHeight);
  EXPECT_EQ(composer()->lbWords()->text(), "11/150");

  tap("匿名发表");
  land();
  const auto sent = requests(kCommentRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(namesOf(sent[0]),
            (std::vector<std::string>{"c", "a", "content", "toUserid", "userid", "pid", "themeid", "level", "sign"}));
  EXPECT_EQ(sent[0].param("content"), "共识很实用，感谢分享。");
  EXPECT_EQ(sent[0].param("level"), "2");
  EXPECT_EQ(sent[0].param("toUserid"), "0");
  EXPECT_EQ(sent[0].param("pid"), "0");
  EXPECT_EQ(sent[0].param("sign"), signOf(std::string(kDoctor) + "0" + "1001"));
  EXPECT_TRUE(harness.shows("发送成功"));
  idle();

  auto comments = list();
  ASSERT_TRUE(comments);
  EXPECT_EQ(comments->commentNums(), 11);
  EXPECT_EQ(comments->articleModel().id, "1001");
  EXPECT_FALSE(commentDraft("1001", kDoctor).value_or("").size());
  EXPECT_EQ(composer()->tvComment()->text(), "");
  EXPECT_EQ(composer()->nonameViewHeight()->constant(), 82);
  EXPECT_EQ(composer()->nonameCommentViewHeight()->constant(), 35);
  EXPECT_EQ(composer()->tvCommentHeight()->constant(), 25);
  ASSERT_TRUE(harness.back());
  idle();
  auto badge = harness.find<BadgeValueButton>();
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->badgeValue(), "11");
}

TEST_F(ArticleCommentBarTest, ACommentGoesOutWithoutTheBlanksAroundItsWords) {
  signIn();
  open("10");
  write("  共识很实用。\n\n");
  tap("匿名发表");
  land();
  const auto sent = requests(kCommentRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].param("content"), "共识很实用。");
}

TEST_F(ArticleCommentBarTest, RefusedAndFailedSendsKeepTheText) {
  signIn();
  open();
  // A refusal is told in the service's own words, in the page's own where it gave none. A reply
  // without `code` or none at all is no refusal: the comment may be held, and the same comment
  // again after it is looked for in the comments first, which here show that it was not taken.
  const struct {
    FakeReply reply;
    std::string shown;
  } cases[] = {
      {FakeReply::json(reply(3, "不行")), "不行"},
      {FakeReply::json(reply(3, " ")), "对不起，发送失败！"},
      {FakeReply::json(Value{{"msg", "没有code"}}), "没有收到回复，评论可能已经发表，请稍后查看评论列表"},
      {FakeReply::text("", "text/html", 500), "没有收到回复，评论可能已经发表，请稍后查看评论列表"},
  };
  write("要说的话");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    server.on(kCommentRoute, c.reply);
    tap("实名发表");
    idle();
    EXPECT_TRUE(harness.alerts().empty()) << "not asked";
    EXPECT_EQ(messages(), (Messages{error(c.shown)}));
    EXPECT_EQ(composer()->tvComment()->text(), "要说的话");
    EXPECT_TRUE(composer()->btnRealName()->isEnabled());
    EXPECT_EQ(harness.topViewController(), page);
  }
  // Blank text, pasted zero-width characters too, is refused before sending.
  for (const std::string& blank : testing_support::blankTexts({" \n", "\u200B\u200B", "\uFEFF\u3000\u2060"})) {
    SCOPED_TRACE(blank);
    composer()->tvComment()->setText(blank);
    tap("实名发表");
    idle();
    EXPECT_EQ(messages(), (Messages{error("对不起，评论不能为空")}));
    EXPECT_EQ(requests(kCommentRoute).size(), 4u);
  }
}

TEST_F(ArticleCommentBarTest, AVisitorsSendAsksForTheLogInAndKeepsTheText) {
  open("0");
  write("游客的话");
  tap("实名发表");
  idle();
  EXPECT_TRUE(loginShown());
  EXPECT_TRUE(requests(kCommentRoute).empty());
  EXPECT_EQ(composer()->tvComment()->text(), "游客的话");
}

TEST_F(ArticleCommentBarTest, ADoctorWithAOneCharacterIdCanSend) {
  signIn("7");
  open();
  write("短号医生");
  tap("实名发表");
  idle();
  ASSERT_EQ(requests(kCommentRoute).size(), 1u);
  EXPECT_EQ(requests(kCommentRoute)[0].param("userid"), "7");
}

TEST_F(ArticleCommentBarTest, DraftsAreSharedWithTheListAndAVisitorsAreNotRestored) {
  signIn();
  storeCommentDraft("1001", kDoctor, "上次没写完");
  open();
  EXPECT_EQ(composer()->tvComment()->text(), "上次没写完");
  EXPECT_EQ(composer()->lbWords()->text(), "5/150");
  write("的话");
  tapCover(*page);
  harness.advance(0.3);
  tap("评论");
  idle();
  ASSERT_TRUE(list());
  EXPECT_EQ(commentDraft("1001", kDoctor), "上次没写完的话");
  EXPECT_EQ(harness.find<CommentComposer>()->tvComment()->text(), "上次没写完的话");

  // A visitor's text waits under "0" and is not brought back here.
  ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", ""}}));
  open("0");
  write("游客草稿");
  page->viewWillDisappear(false);
  EXPECT_EQ(commentDraft("1001", ""), "游客草稿");
  EXPECT_EQ(commentDraftKey("1001", ""), "1001_0_themeid.txt");
  page.reset();
  open("0");
  EXPECT_EQ(composer()->tvComment()->text(), "");
}

TEST_F(ArticleCommentBarTest, ADraftSentFromTheListLeavesTheArticlesComposerEmpty) {
  for (const char* button : {"实名发表", "匿名发表"}) {
    SCOPED_TRACE(button);
    signIn();
    open();
    write("写在文章页");
    page->tapsAction();
    harness.advance(0.3);
    tap("评论");
    idle();
    ASSERT_TRUE(list());
    // The list's composer holds the article's draft; it goes from there.
    tap("写评论");
    harness.advance(0.3);
    EXPECT_EQ(harness.find<CommentComposer>()->tvComment()->text(), "写在文章页");
    tap(button);
    idle();
    ASSERT_FALSE(requests(kCommentRoute).empty());
    EXPECT_EQ(requests(kCommentRoute).back().param("content"), "写在文章页");
    ASSERT_TRUE(harness.back()) << harness.lastError();
    idle();
    EXPECT_EQ(composer()->tvComment()->text(), "");
    EXPECT_EQ(composer()->lbWords()->text(), "0/150");
    // Leaving writes no text back.
    page->viewWillDisappear(false);
    page.reset();
    EXPECT_EQ(commentDraft("1001", kDoctor).value_or(""), "");
  }
}

TEST_F(ArticleCommentBarTest, ReturnIsRefusedAndNoticesWithoutAnEndFrameMoveNothing) {
  signIn();
  open();
  write("一行");
  harness.type("\n");
  EXPECT_EQ(composer()->tvComment()->text(), "一行");
  const ui::Rect before = composer()->frame();
  base::NotificationCenter::defaultCenter().post(ui::Keyboard::kWillChangeFrameNotification, nullptr,
                                                 Value{{"duration", 0.25}});
  harness.advance(0.3);
  EXPECT_EQ(composer()->frame(), before);
  // The cover closes the composer.
  tapCover(*page);
  harness.advance(0.3);
  EXPECT_FALSE(composer()->tvComment()->isFirstResponder());
  EXPECT_GE(composer()->frame().minY(), page->view()->bounds().height());
}

// ---- A comment whose answer never came ----

class SentCommentTest : public ArticleCommentBarTest {
 protected:
  static constexpr const char* kDraft = "上次没写完的话";

  // The comments' first page as the service lists it, the doctor's own comment on top when `held`.
  void listComments(bool held, const std::string& text = kDraft) {
    Value rows = Value::array();
    if (held) rows.push_back(comment(3, person(kDoctor, "王示例"), text));
    rows.push_back(comment(2, kLi, "写得好"));
    server.on(kCommentListRoute, FakeReply::json(listReply(rows)));
  }
  // The doctor sends his draft from the page, the article's comments `listed` as it goes, and
  // the service takes it; its answer waits for the gate.
  void sendHeldBy(const std::shared_ptr<testing_support::ReplyGate>& gate, const char* button,
                  const Value& listed = Value::array()) {
    storeCommentDraft("1001", kDoctor, kDraft);
    open();
    server.on(kCommentListRoute, FakeReply::json(listReply(listed)));
    server.on(kCommentRoute, FakeReply::json(reply(0, "评论成功")).heldBy(gate));
    const std::size_t before = requests(kCommentRoute).size();
    tap("请输入您的评论");
    harness.advance(0.3);
    tap(button);
    ASSERT_TRUE(harness.runUntil([&] { return requests(kCommentRoute).size() == before + 1; }));
  }
  // The same, and the process ends before the answer comes: nothing of this run runs on, and the
  // next start's requests are another's.
  void sendAndEnd(const char* button, const Value& listed = Value::array()) {
    auto gate = std::make_shared<testing_support::ReplyGate>();
    ASSERT_NO_FATAL_FAILURE(sendHeldBy(gate, button, listed));
    net::HttpClient::shared().endSession();
    gate->open();
    page.reset();
    navigation.reset();
    harness.advance(1);
    messages();
  }
  // The next start's page, on the same home.
  void openAgain() {
    page = AllocDeallocViewController::create<ConsultDetailController>();
    page->setArticleModel(article());
    show(page);
    idle();
  }
  std::string alerted() const {
    const auto alerts = harness.alerts();
    return alerts.empty() ? std::string() : alerts.back()->message();
  }
  static void removeCommentDraftOnly() {
    ASSERT_TRUE(base::files::removeFileInHome(base::paths::documents() / commentDraftFileName("1001", kDoctor)));
  }
};

// The service took the comment: the next start neither offers it again as unsent nor sends it,
// and says it was published.
TEST_F(SentCommentTest, ACommentTheServiceTookBeforeTheProcessEndedIsNotOfferedAgain) {
  signIn();
  sendAndEnd("实名发表");
  listComments(true);
  openAgain();
  EXPECT_EQ(composer()->tvComment()->text(), "");
  EXPECT_EQ(composer()->lbWords()->text(), "0/150");
  EXPECT_EQ(alerted(), "");
  EXPECT_EQ(messages(), (Messages{success("上次发送的评论已发表成功")}));
  EXPECT_FALSE(commentDraft("1001", kDoctor));
  page->viewWillDisappear(false);
  EXPECT_EQ(commentDraft("1001", kDoctor).value_or(""), "") << "leaving keeps no draft of it";
  EXPECT_EQ(requests(kCommentRoute).size(), 1u);
}

// The service did not take it (its first page of comments ends without it, or without any
// comment of its words for an anonymous one): the draft is offered as before, and a draft whose
// send never left is offered as before, unasked.
TEST_F(SentCommentTest, ACommentTheServiceDidNotTakeIsOfferedAsBefore) {
  for (const char* button : {"实名发表", "匿名发表"}) {
    SCOPED_TRACE(button);
    signIn();
    sendAndEnd(button);
    listComments(false);
    openAgain();
    EXPECT_EQ(composer()->tvComment()->text(), kDraft);
    EXPECT_EQ(alerted(), "");
    EXPECT_FALSE(sentComment("1001", kDoctor)) << "nothing is on its way any more";
    const std::size_t asked = requests(kCommentListRoute).size();
    page.reset();
    openAgain();
    EXPECT_EQ(composer()->tvComment()->text(), kDraft);
    EXPECT_EQ(requests(kCommentListRoute).size(), asked) << "an unsent draft asks nothing";
    page.reset();
    navigation.reset();
    removeCommentDraft("1001", kDoctor);
  }
}

// An anonymous comment names no writer, so that one with its words may be another's, and
// comments that cannot be read say nothing: the draft is offered with words that it may already
// be published.
TEST_F(SentCommentTest, WhenNobodyCanTellTheDraftIsOfferedWithWords) {
  const struct {
    const char* button;
    FakeReply list;
  } cases[] = {
      {"匿名发表", FakeReply::json(listReply(Value::array({comment(3, person("", "匿名"), kDraft)})))},
      {"实名发表", FakeReply::text("", "text/html", 500)},
      // A full page without it: it may stand on a later one.
      {"实名发表", FakeReply::json(listReply([] {
         Value rows = Value::array();
         for (int i = 0; i < 10; ++i) rows.push_back(comment(i + 10, kLi, "写得好"));
         return rows;
       }()))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    signIn();
    sendAndEnd(c.button);
    server.on(kCommentListRoute, c.list);
    openAgain();
    EXPECT_EQ(composer()->tvComment()->text(), kDraft);
    EXPECT_EQ(alerted(), "这条评论上次发送时没有收到回复，可能已经发表，请先查看评论列表，以免重复发表");
    ASSERT_TRUE(harness.pressAlertButton("确定"));
    page.reset();
    navigation.reset();
    removeCommentDraft("1001", kDoctor);
  }
}

// The answer is lost on the way: sent again, the comment the service holds goes no second time.
TEST_F(SentCommentTest, ACommentSentAgainAfterALostAnswerIsNotHeldTwice) {
  signIn();
  open("10");
  server.on(kCommentRoute, FakeReply::text("", "text/html", 502));
  write("共识很实用");
  tap("实名发表");
  idle();
  EXPECT_EQ(messages(), (Messages{error("没有收到回复，评论可能已经发表，请稍后查看评论列表")}))
      << "no answer is no refusal";
  EXPECT_EQ(composer()->tvComment()->text(), "共识很实用");
  listComments(true, "共识很实用");
  server.on(kCommentRoute, FakeReply::json(reply(0, "评论成功")));
  tap("实名发表");
  idle();
  EXPECT_EQ(requests(kCommentRoute).size(), 1u);
  EXPECT_FALSE(sentComment("1001", kDoctor));
  auto comments = list();
  ASSERT_TRUE(comments) << "it went through as a send does";
  EXPECT_FALSE(commentDraft("1001", kDoctor).value_or("").size());
}

// A comment of his with the same words that was there before the send is not this send: the
// draft is offered as before, and a comment sent again after a failure told goes out again.
TEST_F(SentCommentTest, AnEarlierCommentWithTheSameWordsIsNotThisSend) {
  const Value earlier = Value::array({comment(2, person(kDoctor, "王示例"), kDraft), comment(1, kLi, "写得好")});
  signIn();
  sendAndEnd("实名发表", earlier);
  openAgain();
  EXPECT_EQ(composer()->tvComment()->text(), kDraft);
  EXPECT_EQ(alerted(), "");
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(sentComment("1001", kDoctor)) << "the service did not take it";

  server.on(kCommentRoute, FakeReply::text("", "text/html", 502));
  tap("请输入您的评论");
  harness.advance(0.3);
  tap("实名发表");
  idle();
  EXPECT_EQ(messages(), (Messages{error("没有收到回复，评论可能已经发表，请稍后查看评论列表")}));
  server.on(kCommentRoute, FakeReply::json(reply(0, "评论成功")));
  tap("实名发表");
  idle();
  EXPECT_EQ(alerted(), "") << "the comments show nothing of his above the mark: not asked";
  EXPECT_EQ(requests(kCommentRoute).size(), 3u) << "the resend goes out";
  EXPECT_TRUE(list()) << "it went through as a send does";
  EXPECT_FALSE(sentComment("1001", kDoctor));
}

// What the doctor sent with no draft is his until the service holds it: a kill after its mark
// leaves the draft on the disk with it; a mark an earlier version left alone is offered in the
// draft's place (with words when nobody can tell), on the page and in the comment list, and goes
// in words once the service holds it.
TEST_F(SentCommentTest, ACommentSentWithNoDraftIsHisUntilTheServiceHoldsIt) {
  signIn();
  open();
  write("共识很实用，感谢分享。");
  auto gate = std::make_shared<testing_support::ReplyGate>();
  server.on(kCommentRoute, FakeReply::json(reply(0, "评论成功")).heldBy(gate));
  tap("实名发表");
  ASSERT_TRUE(harness.runUntil([&] { return requests(kCommentRoute).size() == 1; }));
  const auto leftByAKill = sentComment("1001", kDoctor);
  ASSERT_TRUE(leftByAKill) << "what a kill leaves";
  EXPECT_EQ(leftByAKill->text, "共识很实用，感谢分享。");
  net::HttpClient::shared().endSession();
  gate->open();
  page.reset();
  navigation.reset();
  harness.advance(1);

  const struct {
    const char* name;
    FakeReply list;
    const char* alert;
  } cases[] = {
      {"not taken", FakeReply::json(listReply(Value::array({comment(2, kLi, "写得好")}))), ""},
      {"nobody can tell", FakeReply::text("", "text/html", 500),
       "这条评论上次发送时没有收到回复，可能已经发表，请先查看评论列表，以免重复发表"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    removeCommentDraft("1001", kDoctor);
    base::UserDefaults::standard().setObject(Value{{"text", "上次没写完的话"}, {"level", 1}},
                                             commentDraftKey("1001", kDoctor) + "#sent");
    server.on(kCommentListRoute, c.list);
    openAgain();
    EXPECT_EQ(composer()->tvComment()->text(), "上次没写完的话");
    EXPECT_EQ(composer()->lbWords()->text(), "7/150");
    EXPECT_EQ(alerted(), c.alert);
    for (const auto& alert : harness.alerts()) ASSERT_TRUE(harness.pressAlertButton(alert->buttonTitleAtIndex(0)));
    EXPECT_TRUE(sentComment("1001", kDoctor)) << "the one copy of it";
    page.reset();
    navigation.reset();
  }
  // The comment list offers it as the page does.
  removeCommentDraftOnly();
  server.on(kCommentListRoute, FakeReply::json(listReply(Value::array({comment(2, kLi, "写得好")}))));
  auto comments = AllocDeallocViewController::create<CommentController>();
  comments->setArticleModel(article());
  show(comments);
  idle();
  EXPECT_EQ(harness.find<CommentComposer>()->tvComment()->text(), "上次没写完的话");
  comments.reset();
  navigation.reset();
  // Held by the service (his comment above the newest the mark kept, none), it goes in words.
  ASSERT_FALSE(markCommentSent("1001", kDoctor, {"上次没写完的话", 1, "", KeptSends::Stage::Out, std::nullopt}).has_value());
  removeCommentDraftOnly();
  listComments(true, "上次没写完的话");
  messages();
  openAgain();
  EXPECT_EQ(composer()->tvComment()->text(), "");
  EXPECT_EQ(messages(), (Messages{success("上次发送的评论已发表成功")}));
  EXPECT_FALSE(sentComment("1001", kDoctor));
}

// What he sends is his from the tap: the process ended while the article's comments were read
// before the comment's request (no draft written on the way out), the next start offers it as
// his unsent text, asking nothing of the service.
TEST_F(SentCommentTest, ACommentEndedDuringTheReadBeforeItsRequestIsOfferedAgain) {
  signIn();
  open();
  write("共识很实用");
  auto gate = std::make_shared<testing_support::ReplyGate>();
  server.on(kCommentListRoute, FakeReply::json(listReply(Value::array())).heldBy(gate));
  const std::size_t before = requests(kCommentListRoute).size();
  tap("实名发表");
  ASSERT_TRUE(harness.runUntil([&] { return requests(kCommentListRoute).size() == before + 1; }));
  net::HttpClient::shared().endSession();
  gate->open();
  page.reset();
  navigation.reset();
  harness.advance(1);
  // A kill writes no draft on the way out.
  removeCommentDraftOnly();
  messages();

  server.on(kCommentListRoute, FakeReply::json(listReply(Value::array())));
  const std::size_t asked = requests(kCommentListRoute).size();
  openAgain();
  EXPECT_EQ(composer()->tvComment()->text(), "共识很实用");
  EXPECT_EQ(alerted(), "");
  EXPECT_TRUE(requests(kCommentRoute).empty()) << "nothing went out";
  EXPECT_EQ(requests(kCommentListRoute).size(), asked) << "an unsent comment asks nothing";
}

// An anonymous comment names no writer: with its answer lost and a comment of its words listed
// since, it is offered with words once, and the offer ends when the doctor deletes it himself and
// leaves; sent again, he is asked first.
TEST_F(SentCommentTest, AnAnonymousCommentWithItsAnswerLostIsNotOfferedAtEveryOpening) {
  signIn();
  sendAndEnd("匿名发表");
  server.on(kCommentListRoute, FakeReply::json(listReply(Value::array({comment(3, person("", "匿名"), kDraft)}))));
  openAgain();
  EXPECT_EQ(composer()->tvComment()->text(), kDraft);
  EXPECT_EQ(alerted(), "这条评论上次发送时没有收到回复，可能已经发表，请先查看评论列表，以免重复发表");
  ASSERT_TRUE(harness.pressAlertButton("确定"));
  const std::size_t sent = requests(kCommentRoute).size();
  tap("请输入您的评论");
  harness.advance(0.3);
  tap("匿名发表");
  idle();
  EXPECT_EQ(alerted(), "这条评论上次发送时没有收到回复，可能已经发表，确定要再次发送吗？");
  ASSERT_TRUE(harness.pressAlertButton("取消"));
  idle();
  EXPECT_EQ(requests(kCommentRoute).size(), sent) << "asked, not sent";

  ASSERT_TRUE(composer()->tvComment()->replaceText(""));
  page->viewWillDisappear(false);
  page.reset();
  navigation.reset();
  openAgain();
  EXPECT_EQ(composer()->tvComment()->text(), "");
  EXPECT_EQ(alerted(), "");
  EXPECT_FALSE(sentComment("1001", kDoctor));
}

// A comment's mark costs a comment: it is a small file of its own, written at the tap and again
// as it goes out, and the settings file is not rewritten for it.
TEST_F(SentCommentTest, ACommentsMarkIsWrittenInAFileOfItsOwnNotInTheSettings) {
  const struct {
    const char* button;
    int markWrites;
  } cases[] = {{"匿名发表", 2}, {"实名发表", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    signIn();
    open();
    write("共识很实用");
    auto gate = std::make_shared<testing_support::ReplyGate>();
    server.on(kCommentRoute, FakeReply::json(reply(0, "评论成功")).heldBy(gate));
    std::mutex lock;
    std::vector<base::durable::Step> steps;
    base::durable::record([&](const base::durable::Step& step) {
      std::lock_guard<std::mutex> held(lock);
      steps.push_back(step);
    });
    const std::size_t before = requests(kCommentRoute).size();
    tap(c.button);
    ASSERT_TRUE(harness.runUntil([&] { return requests(kCommentRoute).size() == before + 1; }));
    gate->open();
    ASSERT_TRUE(harness.runUntil([&] { return !sentComment("1001", kDoctor); }));
    base::durable::record({});
    base::durable::disarm();
    int settings = 0, marks = 0;
    for (const auto& step : steps) {
      if (step.kind != base::durable::Kind::Rename) continue;
      if (step.file.find("Library/Preferences/") == 0) ++settings;
      if (step.file.find("Documents/Sends/") == 0) ++marks;
    }
    EXPECT_EQ(settings, 0) << "the settings file is not rewritten for the mark";
    EXPECT_EQ(marks, c.markWrites);
    idle();
    page.reset();
    navigation.reset();
    harness.advance(1);
  }
}

// A draft restored while its comment is still on its way (the list opened before the answer
// came) is the answer's to settle: the service may not have taken it yet. Taken, the comment
// takes the draft from both screens: the list, still holding it, does not write it back.
TEST_F(SentCommentTest, ADraftWhoseCommentIsOnItsWayIsLeftToTheAnswer) {
  signIn();
  auto gate = std::make_shared<testing_support::ReplyGate>();
  ASSERT_NO_FATAL_FAILURE(sendHeldBy(gate, "实名发表"));
  tapCover(*page);
  harness.advance(0.3);
  tap("评论");
  harness.advance(1);
  ASSERT_TRUE(list());
  EXPECT_EQ(harness.find<CommentComposer>()->tvComment()->text(), kDraft);
  EXPECT_TRUE(sentComment("1001", kDoctor)) << "not settled by a read-back that came first";
  EXPECT_EQ(alerted(), "");
  gate->open();
  idle();
  EXPECT_FALSE(sentComment("1001", kDoctor));
  EXPECT_FALSE(commentDraft("1001", kDoctor)) << "the answer took the draft with it";
}

// The mark stands before the comment leaves; a device that will not keep it sends nothing, in
// words that fit what its write met.
TEST_F(SentCommentTest, TheMarkIsKeptBeforeTheCommentLeaves) {
  signIn();
  open();
  write("共识很实用");
  const struct {
    int error;
    base::files::FileCall call;
    const char* words;
  } refusals[] = {{ENOSPC, base::files::FileCall::Write, "手机存储空间不足，评论未能发送"},
                  {EROFS, base::files::FileCall::Open, "手机存储无法写入，评论未能发送"},
                  {EIO, base::files::FileCall::Rename, "手机存储暂时无法写入，请稍后重新发送"}};
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.words);
    messages();
    {
      base::files::FailingFileCalls device({{refusal.error, refusal.call, ""}});
      tap("实名发表");
      idle();
    }
    EXPECT_TRUE(requests(kCommentRoute).empty()) << "a comment whose mark is not kept does not leave";
    EXPECT_EQ(messages(), (Messages{error(refusal.words)}));
    EXPECT_FALSE(sentComment("1001", kDoctor));
    EXPECT_EQ(composer()->tvComment()->text(), "共识很实用");
    EXPECT_TRUE(composer()->btnRealName()->isEnabled());
    for (const auto& alert : harness.alerts()) ASSERT_TRUE(harness.pressAlertButton(alert->buttonTitleAtIndex(0)));
  }

  auto gate = std::make_shared<testing_support::ReplyGate>();
  server.on(kCommentRoute, FakeReply::json(reply(0, "评论成功")).heldBy(gate));
  tap("匿名发表");
  ASSERT_TRUE(harness.runUntil([&] { return requests(kCommentRoute).size() == 1; }));
  const auto mark = sentComment("1001", kDoctor);
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->text, "共识很实用");
  EXPECT_EQ(mark->level, 2);
  gate->open();
  idle();
  EXPECT_FALSE(sentComment("1001", kDoctor)) << "the answer settles it";
}

}  // namespace
}  // namespace news_test
