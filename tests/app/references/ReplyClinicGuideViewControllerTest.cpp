// A guide's comments: the list request and its pages, the header, whom the bar answers, the
// refusals before sending (blank, oneself, the length rule), the outcomes of a send, one send
// at a time, the bar over the keyboard and the cover, the praise of a row, and comment
// entries of odd shapes.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "References/ReplyClinicGuideViewController.h"
#include "ReferencesFixture.h"
#include "Tool/ApiSign.h"
#include "base/FileCalls.h"
#include "base/Paths.h"
#include "support/BlankTexts.h"
#include "support/OutsideFolder.h"
#include "ui/Button.h"
#include "ui/Keyboard.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace references_test {
namespace {

using base::Value;
using testing_support::FakeReply;
using Messages = std::vector<ui::Application::BriefMessage>;

constexpr const char* kCommentListRoute = "shouce/index.interface.php?c=comment&a=list";
constexpr const char* kCommentRoute = "shouce/index.interface.php?c=comment&a=comment";

Value person(const std::string& id, const std::string& name) { return {{"name", name}, {"photo", ""}, {"id", id}}; }

const Value kLi = person("20001", "李明");
const Value kWang = person("20002", "王芳");
const Value kZhang = person("20003", "张华");

Value replyEntry(const std::string& id, const Value& doc, const std::string& content, const std::string& pid) {
  return {{"id", id}, {"doc", doc}, {"content", content}, {"pid", pid}, {"praiseNum", "0"}};
}

Value comment(const Value& id, const Value& doc, const std::string& content, int praiseNum = 0,
              const Value& list = Value::array()) {
  return {{"doc", doc},       {"nomaldate", "2026-12-12 18:40"}, {"content", content},
          {"list", list},     {"praiseNum", praiseNum},          {"id", id}};
}

Value threeComments() {
  return Value::array({comment(7003, kZhang, "已转发给科室同事。"),
                       comment(7002, kLi, "分层很有参考价值。", 5,
                               Value::array({replyEntry("7005", kZhang, "同意。", "7002"),
                                             replyEntry("7004", kWang, "对基层很有帮助。", "7002")})),
                       comment(7001, kWang, "请问有解读吗？", 1)});
}

Value rows(int count, int firstId) {
  Value list = Value::array();
  for (int i = 0; i < count; ++i) list.push_back(comment(firstId + i, kZhang, "评论" + std::to_string(firstId + i)));
  return list;
}

Value listReply(const Value& list, int commentNum) {
  return {{"code", 0}, {"msg", "获取成功"}, {"commentNum", commentNum}, {"list", list}};
}

Value answer(int code, const std::string& msg) { return {{"code", code}, {"msg", msg}}; }

std::vector<std::string> namesOf(const testing_support::RecordedRequest& request) {
  std::vector<std::string> names;
  for (const auto& [name, value] : request.form) names.push_back(name);
  return names;
}

class GuideCommentsTest : public ReferencesTest {
 protected:
  std::shared_ptr<ReplyClinicGuideViewController> screen;

  GuideCommentsTest() { server.on(kCommentRoute, FakeReply::json(answer(0, "评论成功"))); }

  void open(const Value& first = listReply(threeComments(), 3)) { open(FakeReply::json(first)); }
  void open(FakeReply first) {
    server.on(kCommentListRoute, std::move(first));
    screen = AllocDeallocViewController::create<ReplyClinicGuideViewController>();
    screen->setThemeid("8");
    screen->setTitle("评论");
    push(screen);
    wait();
    messages();
  }
  // Lets the replies land and the messages and moves end, as a user waits.
  void wait(double seconds = 1) {
    settle();
    harness->advance(seconds);
    settle();
  }
  static Messages messages() { return ui::Application::shared().takeBriefMessages(); }
  static ui::Application::BriefMessage error(const std::string& text) { return {text, "error.png"}; }

  std::shared_ptr<ui::TableView> table() const { return harness->find<ui::TableView>(); }
  std::shared_ptr<ui::RefreshFooter> footer() const { return table()->refreshFooter(); }
  std::shared_ptr<ui::TextField> field() const { return harness->find<ui::TextField>(); }
  std::shared_ptr<ui::View> bar() const { return field()->superview()->superview(); }
  std::shared_ptr<ui::Button> sendButton() const { return std::dynamic_pointer_cast<ui::Button>(harness->find("发送")); }
  std::vector<testing_support::RecordedRequest> sent() const { return server.requestsTo(kCommentRoute); }
  std::vector<testing_support::RecordedRequest> loads() const { return server.requestsTo(kCommentListRoute); }

  void tap(const std::string& text) {
    ASSERT_TRUE(harness->tap(text)) << harness->lastError();
    wait(0.3);
  }
  void tapTag(int tag) {
    auto button = std::dynamic_pointer_cast<ui::Button>(harness->findTag(tag));
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(ui::Control::TouchUpInside);
    wait(0.3);
  }
  void write(const std::string& text) {
    if (!field()->isFirstResponder()) {
      ASSERT_TRUE(harness->tap(field())) << harness->lastError();
      wait(0.3);
    }
    field()->setText(text);
  }
  void send() {
    ASSERT_TRUE(sendButton());
    sendButton()->sendActionsForControlEvents(ui::Control::TouchUpInside);
    wait();
  }
  // Sends `text` from the bar, answering whom `choose` picks (the guide for none); the process
  // ends before its answer comes, so that nothing of this run runs on.
  void sendAndEnd(const std::string& text, const std::function<void()>& choose = nullptr) {
    auto gate = std::make_shared<testing_support::ReplyGate>();
    server.on(kCommentRoute, FakeReply::json(answer(0, "评论成功")).heldBy(gate));
    if (choose) choose();
    write(text);
    const auto before = sent().size();
    sendButton()->sendActionsForControlEvents(ui::Control::TouchUpInside);
    ASSERT_TRUE(harness->runUntil([&] { return sent().size() == before + 1; }));
    net::HttpClient::shared().endSession();
    gate->open();
    leave();
    server.on(kCommentRoute, FakeReply::json(answer(0, "评论成功")));
  }
  // Back to the guide, the screen gone, whatever it said dismissed.
  void leave() {
    navigation->popToRootViewControllerAnimated(false);
    screen.reset();
    wait();
    for (const auto& alert : harness->alerts()) alert->dismissWithClickedButtonIndex(0, false);
    wait();
  }
  // A finger on the dimmed list, clear of the bar.
  void tapCover() {
    const ui::Point spot = screen->view()->convertPointTo({screen->view()->bounds().midX(), 30}, nullptr);
    ASSERT_TRUE(harness->window()->sendTouch(ui::Touch::Phase::Began, spot));
    ASSERT_TRUE(harness->window()->sendTouch(ui::Touch::Phase::Ended, spot));
    wait(0.3);
  }
};

TEST_F(GuideCommentsTest, TheFirstPageIsASignedRequestOfTenAndTheHeaderCountsTheGuidesComments) {
  open(listReply(threeComments(), 12));
  EXPECT_EQ(screen->title(), "评论");
  ASSERT_EQ(loads().size(), 1u);
  const auto request = loads()[0];
  EXPECT_EQ(namesOf(request), (std::vector<std::string>{"c", "a", "themeid", "page", "pagesize", "sign"}));
  EXPECT_EQ(request.param("themeid"), "8");
  EXPECT_EQ(request.param("page"), "1");
  EXPECT_EQ(request.param("pagesize"), "10");
  EXPECT_EQ(request.param("sign"), ApiSign::constant("8"));
  EXPECT_EQ(screen->comments().size(), 3u);
  EXPECT_EQ(screen->commentNum(), 12);
  EXPECT_TRUE(harness->findShowing("共有12条评论")) << "the reply's count, not the rows";
  EXPECT_TRUE(harness->shows("分层很有参考价值。"));
  EXPECT_TRUE(harness->shows("回复（2）"));
  EXPECT_EQ(field()->placeholder(), "请输入您的评论");
  EXPECT_TRUE(harness->shows("发送"));
  EXPECT_FALSE(footer()->isHidden());
}

TEST_F(GuideCommentsTest, AGuideWithoutCommentsShowsNoneAndNoMessage) {
  for (const Value& list : {Value::array(), Value()}) {
    SCOPED_TRACE(list.dump());
    open(listReply(list, 0));
    EXPECT_TRUE(harness->findShowing("暂无评论"));
    EXPECT_TRUE(screen->comments().empty());
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(footer()->isHidden());
  }
}

TEST_F(GuideCommentsTest, PagesOfTenAndNoMoreRowsOnlyAfterTheFirstPage) {
  open(listReply(rows(10, 1), 14));
  server.on(kCommentListRoute, FakeReply::json(listReply(rows(4, 11), 14)));
  footer()->beginRefreshing();
  settle();
  EXPECT_EQ(loads().back().param("page"), "2");
  EXPECT_EQ(screen->comments().size(), 14u);
  server.on(kCommentListRoute, FakeReply::json(listReply(Value::array(), 14)));
  footer()->beginRefreshing();
  settle();
  EXPECT_EQ(loads().back().param("page"), "3");
  EXPECT_TRUE(harness->shows("没有多余数据"));
  EXPECT_TRUE(footer()->isHidden());
  EXPECT_EQ(screen->comments().size(), 14u);
  harness->advance(0.6);
  EXPECT_FALSE(harness->shows("没有多余数据")) << "the message went after half a second";
  // The counter advanced past the empty page; a pull-down starts again and brings the footer back.
  screen->loadData(false);
  settle();
  EXPECT_EQ(loads().back().param("page"), "4");
  server.on(kCommentListRoute, FakeReply::json(listReply(rows(2, 1), 2)));
  table()->refreshHeader()->beginRefreshing();
  settle();
  EXPECT_EQ(loads().back().param("page"), "1");
  EXPECT_FALSE(footer()->isHidden());
  EXPECT_EQ(screen->comments().size(), 2u);
  EXPECT_TRUE(harness->findShowing("共有2条评论"));
}

TEST_F(GuideCommentsTest, FailedLoadsKeepTheRowsAndTheCount) {
  open(listReply(threeComments(), 3));
  const struct {
    const char* name;
    FakeReply reply;
    std::string shown;
  } cases[] = {
      {"refused", FakeReply::json(answer(5, "失败")), "对不起，获取失败"},
      {"no code", FakeReply::json({{"list", rows(2, 1)}, {"commentNum", 2}}), "对不起，获取失败"},
      {"failed", FakeReply::text("", "text/html", 500), "对不起，网络原因，获取失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(kCommentListRoute, c.reply);
    table()->refreshHeader()->beginRefreshing();
    settle();
    EXPECT_EQ(messages(), (Messages{error(c.shown)}));
    EXPECT_EQ(screen->comments().size(), 3u);
    EXPECT_TRUE(harness->findShowing("共有3条评论"));
    wait();
  }
}

TEST_F(GuideCommentsTest, WhomTheBarAnswers) {
  struct Case {
    const char* name;
    // The tap that chooses whom to answer; none for the guide itself.
    std::function<void()> choose;
    const char* placeholder;
    const char* toUserid;
    const char* pid;
  };
  const std::vector<Case> cases = {
      {"the guide", nullptr, "请输入您的评论", "0", "0"},
      {"a comment", [this] { tap("回复（2）"); }, "对李明回复", "20001", "7002"},
      {"the first reply in it", [this] { tapTag(100); }, "对张华回复", "20003", "7002"},
      {"the second reply in it", [this] { tapTag(200); }, "对王芳回复", "20002", "7002"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    if (c.choose) {
      c.choose();
      EXPECT_TRUE(field()->isFirstResponder());
    }
    EXPECT_EQ(field()->placeholder(), c.placeholder);
    write("这份指南很实用");
    const auto before = sent().size();
    send();
    ASSERT_EQ(sent().size(), before + 1);
    const auto request = sent().back();
    EXPECT_EQ(namesOf(request),
              (std::vector<std::string>{"c", "a", "content", "toUserid", "userid", "pid", "themeid", "sign"}));
    EXPECT_EQ(request.param("content"), "这份指南很实用");
    EXPECT_EQ(request.param("toUserid"), c.toUserid);
    EXPECT_EQ(request.param("userid"), "10086");
    EXPECT_EQ(request.param("pid"), c.pid);
    EXPECT_EQ(request.param("themeid"), "8");
    EXPECT_EQ(request.param("sign"), ApiSign::of({"10086", c.toUserid, "8"}));
  }
}

TEST_F(GuideCommentsTest, ASentCommentReloadsTheFirstPageQuietlyAndWritesOnTheGuideAgain) {
  open();
  tap("回复（2）");
  write("同意");
  server.on(kCommentListRoute, FakeReply::json(listReply(rows(4, 1), 4)));
  send();
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(loads().size(), 3u) << "read for the send's mark, then reloaded";
  EXPECT_EQ(loads().back().param("page"), "1");
  EXPECT_TRUE(messages().empty()) << "no message for a success";
  EXPECT_EQ(field()->text(), "");
  EXPECT_EQ(field()->placeholder(), "请输入您的评论");
  EXPECT_FALSE(field()->isFirstResponder());
  EXPECT_EQ(screen->comments().size(), 4u);
  EXPECT_TRUE(harness->findShowing("共有4条评论"));
  write("写给指南");
  send();
  EXPECT_EQ(sent().back().param("toUserid"), "0");
  EXPECT_EQ(sent().back().param("pid"), "0");
}

TEST_F(GuideCommentsTest, RefusalsBeforeSendingAndTheLengthRule) {
  signIn("20001");
  struct Case {
    std::string name;
    bool answerOwnComment;
    std::string text;
    Messages messages;
    const char* alert;
    bool sends;
  };
  const std::string chinese150 = [] {
    std::string text;
    for (int i = 0; i < 150; ++i) text += "评";
    return text;
  }();
  const std::string emoji151 = [] {
    std::string text;
    for (int i = 0; i < 151; ++i) text += "\xF0\x9F\x98\x80";
    return text;
  }();
  std::vector<Case> cases = {
      {"blank", false, " \n ", {error("评论不能为空")}, "", false},
      {"one's own comment", true, "补充一点", {error("对不起，不能对自己评论！")}, "", false},
      {"151 Chinese characters", false, chinese150 + "评", {}, "提示|评论字数限为150汉字", false},
      {"151 emoji", false, emoji151, {}, "提示|评论字数限为150汉字", false},
      {"149 Chinese characters and three letters", false, chinese150.substr(0, 149 * 3) + "abc", {}, "提示|评论字数限为150汉字",
       false},
      {"150 Chinese characters", false, chinese150, {}, "", true},
      {"300 letters", false, std::string(300, 'a'), {}, "", true},
  };
  for (const std::string& blank : testing_support::blankTexts())
    cases.push_back({"blank " + blank, false, blank, {error("评论不能为空")}, "", false});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    if (c.answerOwnComment) tap("回复（2）");
    write(c.text);
    const auto before = sent().size();
    send();
    EXPECT_EQ(sent().size(), before + (c.sends ? 1 : 0));
    if (c.sends) {
      EXPECT_EQ(sent().back().param("content"), c.text);
    }
    EXPECT_EQ(messages(), c.messages);
    EXPECT_EQ(alert(), c.alert);
    for (const auto& shown : harness->alerts()) shown->dismissWithClickedButtonIndex(0, false);
    if (!c.sends) {
      EXPECT_EQ(field()->text(), c.text) << "the text stays";
    }
  }
}

// A refusal is told in the service's own words, in the screen's where it gave none.
TEST_F(GuideCommentsTest, AFailedSendKeepsTheTextAndWhomItAnswers) {
  const struct {
    const char* name;
    FakeReply reply;
    std::string shown;
  } cases[] = {
      {"refused", FakeReply::json(answer(3, "不行")), "不行"},
      {"refused without words", FakeReply::json(answer(3, "")), "对不起，发送失败！"},
      // -1 as an unsigned 32-bit number is a refusal, never a comment sent.
      {"refused past 32 bits", FakeReply::json({{"code", "@code"}, {"msg", "评论功能已关闭"}}, "@code", "4294967295"),
       "评论功能已关闭"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    const auto loaded = loads().size();
    server.on(kCommentRoute, c.reply);
    tap("回复（2）");
    write("同意");
    send();
    EXPECT_EQ(messages(), (Messages{error(c.shown)}));
    EXPECT_EQ(field()->text(), "同意");
    EXPECT_EQ(loads().size(), loaded + 1) << "read for the send's mark alone: nothing reloaded";
    server.on(kCommentRoute, FakeReply::json(answer(0, "评论成功")));
    send();
    EXPECT_EQ(sent().back().param("pid"), "7002") << "still answering the comment";
  }
}

// No answer (a reply that says nothing, a server error) is no refusal: the comment may stand on
// the service, and the doctor is told so; sent again where the comments cannot tell (they could
// not be read), he is asked first, and it goes once he says.
TEST_F(GuideCommentsTest, ASendWithNoAnswerIsToldUnknownAndAskedAboutBeforeItGoesAgain) {
  for (const FakeReply& reply : {FakeReply::json({{"msg", "评论成功"}}),
                                 FakeReply::json({{"code", "@code"}, {"msg", "评论成功"}}, "@code", "0.5"),
                                 FakeReply::text("", "text/html", 500)}) {
    open();
    server.on(kCommentRoute, reply);
    tap("回复（2）");
    write("同意");
    send();
    EXPECT_TRUE(messages().empty()) << "not told failed";
    ASSERT_EQ(harness->alerts().size(), 1u);
    EXPECT_EQ(harness->alerts().back()->message(), "没有收到回复，评论可能已经发表，请稍后查看评论列表");
    ASSERT_TRUE(harness->pressAlertButton("确定"));
    EXPECT_EQ(field()->text(), "同意");
    const auto before = sent().size();
    server.on(kCommentRoute, FakeReply::json(answer(0, "评论成功")));
    server.on(kCommentListRoute, FakeReply::text("", "text/html", 500));
    send();
    ASSERT_EQ(harness->alerts().size(), 1u);
    EXPECT_EQ(harness->alerts().back()->message(), "这条评论上次发送时没有收到回复，可能已经发表，确定要再次发送吗？");
    ASSERT_TRUE(harness->pressAlertButton("发送"));
    wait();
    ASSERT_EQ(sent().size(), before + 1);
    EXPECT_EQ(sent().back().param("pid"), "7002") << "still answering the comment";
  }
}

// A guide's comment or a reply in it is the doctor's from the tap: the process ended while it
// was on its way, the guide's comments offer it again in the bar, to whom it answered, with words
// that it may have been sent where the comments cannot tell.
TEST_F(GuideCommentsTest, ACommentEndedOnItsWayIsOfferedAgainInTheBar) {
  open();
  sendAndEnd("同意您的看法", [this] { tap("回复（2）"); });
  open(FakeReply::text("", "text/html", 500));
  EXPECT_EQ(field()->text(), "同意您的看法");
  EXPECT_EQ(field()->placeholder(), "对李明回复");
  ASSERT_EQ(harness->alerts().size(), 1u);
  EXPECT_EQ(harness->alerts().back()->message(),
            "这条评论上次发送时没有收到回复，可能已经发表，请先查看评论列表，以免重复发表");
}

// A comment or reply whose answer never came is looked up in the guide's comments at the next
// opening: one of his with its words, listed after the newest its mark kept, is the one the
// service took, and nothing is offered; none there (or one only before the mark, or another's),
// it is offered as unsent; comments that cannot be read leave it offered with words.
TEST_F(GuideCommentsTest, ACommentTakenAfterTheTimeOutIsNotOfferedOnceTheCommentsShowIt) {
  const Value me = person("10086", "王示例");
  // The guide's comments after the send: `mine` (a comment, or a reply in 7002 when `reply`)
  // listed after what the mark kept, `earlier` before it.
  const auto after = [&](bool reply, const std::optional<Value>& mine, const std::optional<Value>& earlier) {
    Value list = threeComments();
    if (reply) {
      Value& replies = list[1]["list"];
      if (earlier)
        replies.insert(replies.begin(), replyEntry("7000", (*earlier)["doc"], (*earlier)["content"], "7002"));
      if (mine) replies.push_back(replyEntry("7006", (*mine)["doc"], (*mine)["content"], "7002"));
    } else {
      if (earlier) list.push_back(*earlier);
      if (mine) list.insert(list.begin(), *mine);
    }
    return FakeReply::json(listReply(list, 3));
  };
  const std::string text = "同意您的看法";
  const Value his = comment(7006, me, text);
  const Value another = comment(7006, kWang, text);
  const Value earlier = comment(7000, me, text);
  struct Case {
    const char* name;
    std::function<FakeReply(bool reply)> list;
    bool offered;
    bool withWords;
  };
  const std::vector<Case> cases = {
      {"his, after the mark", [&](bool reply) { return after(reply, his, std::nullopt); }, false, false},
      {"not there", [&](bool reply) { return after(reply, std::nullopt, std::nullopt); }, true, false},
      {"his words before the mark", [&](bool reply) { return after(reply, std::nullopt, earlier); }, true, false},
      {"another's words after the mark", [&](bool reply) { return after(reply, another, std::nullopt); }, true, false},
      {"unread", [](bool) { return FakeReply::text("", "text/html", 500); }, true, true},
  };
  for (const bool reply : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(reply ? "a reply, " : "a comment, ") + c.name);
      open();
      sendAndEnd(text, reply ? std::function<void()>([this] { tap("回复（2）"); }) : nullptr);
      open(c.list(reply));
      EXPECT_EQ(field()->text(), c.offered ? text : "");
      EXPECT_EQ(harness->alerts().size(), c.withWords ? 1u : 0u);
      leave();
      // The second opening tells the same, and asks no list for what is settled.
      const auto loaded = loads().size();
      open(c.list(reply));
      EXPECT_EQ(field()->text(), c.offered ? text : "");
      EXPECT_EQ(harness->alerts().size(), c.withWords ? 1u : 0u);
      EXPECT_EQ(loads().size(), loaded + (c.withWords ? 2 : 1));
      if (c.offered) {
        ASSERT_TRUE(field()->replaceText(""));
      }
      leave();
    }
  }
}

// The same text sent again after no answer is looked for first: held, nothing goes again and the
// bar empties as after a send; not there, it goes without a question.
TEST_F(GuideCommentsTest, ACommentSentAgainIsLookedUpBeforeHeIsAsked) {
  const std::string text = "同意您的看法";
  const struct {
    const char* name;
    bool held;
  } cases[] = {{"held", true}, {"not there", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    server.on(kCommentRoute, FakeReply::text("", "text/html", 500));
    write(text);
    send();
    ASSERT_TRUE(harness->pressAlertButton("确定"));
    Value list = threeComments();
    if (c.held) list.insert(list.begin(), comment(7006, person("10086", "王示例"), text));
    server.on(kCommentListRoute, FakeReply::json(listReply(list, static_cast<int>(list.size()))));
    server.on(kCommentRoute, FakeReply::json(answer(0, "评论成功")));
    const auto before = sent().size();
    send();
    EXPECT_TRUE(harness->alerts().empty()) << "not asked";
    EXPECT_EQ(sent().size(), before + (c.held ? 0 : 1));
    EXPECT_EQ(field()->text(), "");
    EXPECT_EQ(screen->comments().size(), list.size()) << "the comments reloaded";
    leave();
    open();
    EXPECT_EQ(field()->text(), "") << "nothing kept";
    leave();
  }
}

// A kept comment is dropped only as the doctor deletes its text himself: the screen emptying the
// bar to answer a comment, or lowering it, keeps it, and the next opening offers it again.
TEST_F(GuideCommentsTest, AKeptCommentSurvivesTheScreensOwnChangesOfTheBar) {
  const std::string text = "同意您的看法";
  const struct {
    const char* name;
    std::function<void()> act;
    bool offered;
  } cases[] = {
      {"a tap on 回复", [this] { tap("回复（2）"); }, true},
      {"a tap on 回复, then on the dimmed list", [this] {
         tap("回复（2）");
         tapCover();
       }, true},
      {"his own deleting", [this] { ASSERT_TRUE(field()->replaceText("")); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    sendAndEnd(text, [this] { tapTag(100); });
    open();
    ASSERT_EQ(field()->text(), text);
    ASSERT_EQ(field()->placeholder(), "对张华回复");
    c.act();
    leave();
    open();
    EXPECT_EQ(field()->text(), c.offered ? text : "");
    EXPECT_EQ(field()->placeholder(), c.offered ? "对张华回复" : "请输入您的评论");
    if (c.offered) {
      send();
      EXPECT_EQ(sent().back().param("toUserid"), "20003") << "to whom it answered";
    }
    leave();
  }
}

// A refusal the phone could not note (its storage full as the answer came) is told, and never
// offered as "may already be published": not in this run, nor at the next start, where the
// comments show it was not taken.
TEST_F(GuideCommentsTest, ARefusalOnAFullPhoneIsNotOfferedAsMayBePublished) {
  namespace fs = std::filesystem;
  open();
  auto gate = std::make_shared<testing_support::ReplyGate>();
  server.on(kCommentRoute, FakeReply::json(answer(3, "不行")).heldBy(gate));
  tap("回复（2）");
  write("同意您的看法");
  sendButton()->sendActionsForControlEvents(ui::Control::TouchUpInside);
  ASSERT_TRUE(harness->runUntil([&] { return sent().size() == 1; }));
  {
    base::files::FailingFileCalls full({{ENOSPC, base::files::FileCall::Open, ""}});
    gate->open();
    wait();
    EXPECT_EQ(messages(), (Messages{error("不行")}));
    leave();
    open();
    EXPECT_EQ(field()->text(), "同意您的看法");
    EXPECT_TRUE(harness->alerts().empty()) << "refused, in this run";
    leave();
  }
  // The next start, its home as the phone left it.
  const testing_support::OutsideFolder outside(sandbox);
  const fs::path next = outside.path / "next";
  fs::copy(sandbox.home(), next, fs::copy_options::recursive);
  base::paths::setHome(next);
  open();
  EXPECT_EQ(field()->text(), "同意您的看法");
  EXPECT_EQ(field()->placeholder(), "对李明回复");
  EXPECT_TRUE(harness->alerts().empty()) << "the comments show it was not taken";
  leave();
  base::paths::setHome(sandbox.home());
}

TEST_F(GuideCommentsTest, OneSendAtATime) {
  open();
  FakeReply slow = FakeReply::json(answer(0, "评论成功"));
  slow.delay = 0.5;
  server.on(kCommentRoute, slow);
  auto button = sendButton();
  ASSERT_TRUE(button);
  write("这份指南很实用");
  button->sendActionsForControlEvents(ui::Control::TouchUpInside);
  EXPECT_FALSE(button->isEnabled());
  button->sendActionsForControlEvents(ui::Control::TouchUpInside);
  screen->commentAction(*button);
  wait();
  EXPECT_EQ(sent().size(), 1u);
  EXPECT_TRUE(button->isEnabled());
  write("第二条");
  send();
  EXPECT_EQ(sent().size(), 2u) << "the next one goes once the first is answered";
}

TEST_F(GuideCommentsTest, TheBarStandsOverTheKeyboardAndTheCoverLowersIt) {
  open();
  const double height = screen->view()->bounds().height();
  EXPECT_DOUBLE_EQ(bar()->frame().maxY(), height) << "at rest at the bottom";
  tap("回复（2）");
  EXPECT_DOUBLE_EQ(bar()->frame().maxY(), height - ui::Keyboard::height());
  auto cover = screen->view()->subviews()[screen->view()->subviews().size() - 2];
  EXPECT_FALSE(cover->isHidden());
  EXPECT_DOUBLE_EQ(cover->alpha(), 0.4);
  // Text typed stays with whom it answers.
  field()->setText("同意");
  tapCover();
  EXPECT_FALSE(field()->isFirstResponder());
  EXPECT_DOUBLE_EQ(bar()->frame().maxY(), height);
  EXPECT_TRUE(cover->isHidden());
  EXPECT_EQ(field()->placeholder(), "对李明回复");
  send();
  EXPECT_EQ(sent().back().param("pid"), "7002");
  // With the field blank, the cover writes on the guide again.
  tap("回复（2）");
  tapCover();
  EXPECT_EQ(field()->placeholder(), "请输入您的评论");
  write("写给指南");
  send();
  EXPECT_EQ(sent().back().param("pid"), "0");
  EXPECT_EQ(sent().back().param("toUserid"), "0");
}

TEST_F(GuideCommentsTest, APraisedRowCountsOneMoreWithoutAReload) {
  server.on(kPraiseRoute, FakeReply::json(answer(1, "点赞成功")));
  open();
  tap("赞 （5）");
  ASSERT_EQ(server.requestsTo(kPraiseRoute).size(), 1u);
  const auto request = server.requestsTo(kPraiseRoute)[0];
  EXPECT_EQ(request.param("id"), "7002");
  EXPECT_EQ(request.param("type"), "2");
  EXPECT_TRUE(harness->findShowing("赞 （6）"));
  EXPECT_EQ(screen->comments()[1].praiseNum, 6);
  EXPECT_EQ(loads().size(), 1u);
}

TEST_F(GuideCommentsTest, EntriesOfOddShapesShowAndThoseWithoutAUsableIdSendNothing) {
  const Value odd = Value::array(
      {comment("abc", kLi, "编号是文字"), comment(7010, Value(), "没有作者"),
       comment("7011", kWang, "文字的编号", 0, Value::array({replyEntry("7012", Value(), "作者为空", "7011")})),
       {{"content", "什么都没有"}}, 5});
  Value reply = listReply(odd, 4);
  reply["list"][1].erase("doc");
  server.on(kPraiseRoute, FakeReply::json(answer(1, "点赞成功")));
  open(reply);
  ASSERT_EQ(screen->comments().size(), 4u);
  for (const char* text : {"编号是文字", "没有作者", "文字的编号", "作者为空", "什么都没有"})
    EXPECT_TRUE(harness->shows(text)) << text;
  // The first row's id is a word: it can be neither answered nor praised.
  auto cell = table()->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(cell);
  for (const auto& view : cell->contentView()->subviews()) {
    auto button = std::dynamic_pointer_cast<ui::Button>(view);
    if (button) button->sendActionsForControlEvents(ui::Control::TouchUpInside);
  }
  wait();
  EXPECT_TRUE(server.requestsTo(kPraiseRoute).empty());
  EXPECT_FALSE(field()->isFirstResponder());
  EXPECT_EQ(field()->placeholder(), "请输入您的评论");
  // A reply whose writer is null is answered as "0".
  tapTag(100);
  write("回复空作者");
  send();
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].param("toUserid"), "0");
  EXPECT_EQ(sent()[0].param("pid"), "7011");
}

}  // namespace
}  // namespace references_test
