// Answering a question from the detail's bar: what is refused before sending, the two
// answer commands with their signs, what a success, a refusal, a failure and a late reply
// do, one answer at a time, the bar's heights and the "+" button's three positions.

#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Questions/QuestionActionPanel.h"
#include "Questions/QuestionAreaInfoViewController.h"
#include "QuestionsFixture.h"
#include "Tool/KeptSends.h"
#include "Tool/PlaceholderTextView.h"
#include "base/FileCalls.h"
#include "support/BlankTexts.h"
#include "support/KeptOnDisk.h"
#include "ui/Button.h"
#include "ui/TableView.h"

namespace questions_test {
namespace {

using base::Value;
using testing_support::FakeReply;

Value detailData(const char* boxNum = "0") {
  return {{"rid", "88"},
          {"id", "77"},
          {"intime", kNow - 600},
          {"detail_1", "每天两杯咖啡。"},
          {"box_num", boxNum},
          {"isEdit", "1"},
          {"isQuick", "1"},
          {"isTou", "1"},
          {"allowSkip", "1"},
          {"picture", Value::array()},
          {"zhuiwen", Value::array()}};
}

class AnswerTest : public QuestionsTest {
 protected:
  std::shared_ptr<QuestionAreaInfoViewController> detail;

  void SetUp() override {
    signIn();
    hostStack();
    server.on(kReplySaveRoute, FakeReply::json({{"code", 0}, {"msg", "回复成功"}}));
    server.on(kReplyZhuiwenRoute, FakeReply::json({{"code", 0}, {"msg", "回复成功"}}));
  }

  void open(const std::string& column, const Value& reply = accepted(detailData())) {
    server.on(kDetailRoute, FakeReply::json(reply));
    detail = AllocDeallocViewController::create<QuestionAreaInfoViewController>();
    detail->setQuestionId("77");
    detail->setFromType(0);
    detail->setColumnName(column);
    push(detail);
    landed();
  }
  void landed() {
    ASSERT_TRUE(waitForReplies());
    base::RunLoop::main().runPending();
    finishAnimations();
  }
  void answer(const std::string& text) {
    ASSERT_TRUE(harness.fillField(0, text)) << harness.lastError();
    // The bar rides up on the keyboard first.
    finishAnimations();
    ASSERT_TRUE(harness.tap("发送")) << harness.lastError();
  }

  std::shared_ptr<PlaceholderTextView> answerBox() const { return firstIn<PlaceholderTextView>(detail->view()); }
  // The answering bar: the view that holds the send button.
  std::shared_ptr<ui::View> bar() const { return harness.find("发送")->superview(); }
  std::shared_ptr<QuestionActionPanel> panel() const { return firstIn<QuestionActionPanel>(detail->view()); }
  double screenHeight() const { return detail->view()->bounds().height(); }
};

TEST_F(AnswerTest, ABlankAnswerIsRefusedAndNothingIsSent) {
  open("asktome");
  for (const std::string& blank : testing_support::blankTexts({" \n  \n", "\u200B\u200B", "\u3000\uFEFF"})) {
    SCOPED_TRACE(blank);
    answer(blank);
    EXPECT_EQ(alertMessage(), "您的输入不能为空");
    dismissAlert();
  }
  EXPECT_TRUE(server.requestsTo(kReplySaveRoute).empty());
  finishAnimations();
  EXPECT_FALSE(isLoading(detail->view()));
}

TEST_F(AnswerTest, EachColumnSendsItsAnswerCommandWithItsSign) {
  const struct {
    const char* column;
    const char* route;
    std::vector<std::string> names;
    std::string signed_;
  } cases[] = {
      {"asktome",
       kReplySaveRoute,
       {"command", "userid", "id", "tag", "analyse", "suggest", "sign"},
       sign({kPid, "77", "asktome"})},
      {"expert_zw",
       kReplySaveRoute,
       {"command", "userid", "id", "tag", "analyse", "suggest", "sign"},
       sign({kPid, "77", "expert_zw"})},
      {"zhuiwen", kReplyZhuiwenRoute, {"command", "userid", "id", "rid", "content", "sign"}, sign({kPid, "77", "88"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    open(c.column);
    const auto before = server.requestsTo(c.route).size();
    answer("  少量饮用\n每周复查  ");
    ASSERT_TRUE(waitForRequests(c.route, before + 1));
    auto request = server.requestsTo(c.route).back();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(names(request), c.names);
    EXPECT_EQ(request.param("userid"), kPid);
    EXPECT_EQ(request.param("id"), "77");
    EXPECT_EQ(request.param("sign"), c.signed_);
    if (std::string(c.route) == kReplySaveRoute) {
      EXPECT_EQ(request.param("tag"), c.column);
      EXPECT_EQ(request.param("analyse"), "");
      EXPECT_EQ(request.param("suggest"), "  少量饮用\n每周复查  ") << "sent as typed";
    } else {
      EXPECT_EQ(request.param("rid"), "88");
      EXPECT_EQ(request.param("content"), "  少量饮用\n每周复查  ");
    }
    landed();
    dismissAlert();
  }
}

TEST_F(AnswerTest, ASuccessSaysSoThenTellsTheListsThenLeaves) {
  open("asktome");
  NotificationLog reload("reload");
  std::string alertAtReload;
  bool detailShownAtReload = false;
  reload.onPost = [&] {
    alertAtReload = alertMessage();
    detailShownAtReload = top() == detail;
  };
  answer("少量饮用");
  ASSERT_TRUE(waitForRequests(kReplySaveRoute, 1));
  landed();
  ASSERT_EQ(reload.posts.size(), 1u);
  EXPECT_EQ(alertAtReload, "回复成功");
  EXPECT_TRUE(detailShownAtReload);
  EXPECT_EQ(top(), root) << "the detail has gone";
  EXPECT_EQ(alertMessage(), "回复成功") << "the alert stays over the screen below";
}

TEST_F(AnswerTest, ARefusalKeepsTheScreenAndTheTextForAnotherTry) {
  open("asktome");
  server.on(kReplySaveRoute, FakeReply::json({{"code", 2}, {"msg", "该问题已被回答"}}));
  NotificationLog reload("reload");
  answer("少量饮用");
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "该问题已被回答");
  finishAnimations();
  EXPECT_EQ(top(), detail);
  EXPECT_EQ(answerBox()->text(), "少量饮用");
  EXPECT_TRUE(reload.posts.empty());
  dismissAlert();

  server.on(kReplySaveRoute, FakeReply::json({{"msg", "ok"}}));
  ASSERT_TRUE(harness.tap("发送"));
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "没有收到回复，您的回复可能已经发送，请稍后到“我的回复”中查看")
      << "no code is no success, and no refusal";
  EXPECT_TRUE(reload.posts.empty());
}

TEST_F(AnswerTest, AFailureShowsOneNetworkAlertAndKeepsTheText) {
  open("asktome");
  server.stop();
  answer("少量饮用");
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "没有收到回复，您的回复可能已经发送，请稍后到“我的回复”中查看")
      << "a lost connection is no refusal";
  dismissAlert();
  finishAnimations();

  ui::AlertView::create("提示", "别的提示", {}, "确定")->show();
  ASSERT_EQ(harness.alerts().size(), 1u);
  // The standing alert covers the bar; the send button acts as a touch would make it. The same
  // answer again is asked about first, once the thread (which cannot be read) told nothing.
  auto send = allIn<ui::Button>(bar()).back();
  ASSERT_EQ(send->currentTitle(), "发送");
  send->sendActionsForControlEvents(ui::Control::TouchUpInside);
  ASSERT_TRUE(harness.runUntil([&] { return harness.alerts().size() == 2; }));
  ASSERT_TRUE(harness.pressAlertButton("发送"));
  ASSERT_TRUE(waitForReplies());
  base::RunLoop::main().runPending();
  EXPECT_EQ(harness.alerts().size(), 1u) << "no second alert over the first";
  EXPECT_EQ(answerBox()->text(), "少量饮用");
}

TEST_F(AnswerTest, AReplyThatComesAfterTheDoctorLeftMovesNoOtherScreen) {
  open("asktome");
  FakeReply slow = FakeReply::json({{"code", 0}, {"msg", "回复成功"}});
  slow.delay = 0.3;
  server.on(kReplySaveRoute, slow);
  NotificationLog reload("reload");
  answer("少量饮用");
  ASSERT_TRUE(waitForRequests(kReplySaveRoute, 1));
  std::weak_ptr<QuestionAreaInfoViewController> gone = detail;
  navigation->popViewControllerAnimated(false);
  detail.reset();
  finishAnimations();
  ASSERT_TRUE(gone.expired());
  ASSERT_TRUE(harness.runUntil([&] { return !reload.posts.empty(); }));
  finishAnimations();
  EXPECT_EQ(top(), root);
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_TRUE(harness.alerts().empty());

  open("asktome");
  server.on(kReplySaveRoute, slow);
  answer("少量饮用");
  ASSERT_TRUE(waitForRequests(kReplySaveRoute, 2));
  auto above = ui::ViewController::create();
  navigation->pushViewController(above, false);
  ASSERT_TRUE(waitForAlert());
  finishAnimations();
  EXPECT_EQ(alertMessage(), "回复成功");
  EXPECT_EQ(top(), above) << "the screen on top stays";
  EXPECT_EQ(reload.posts.size(), 2u);
}

// The answer is the doctor's from the tap of "发送": the process ended while it was on its way
// (an 8 s reply, the process gone at 3 s), the question offers it again in its bar with words that
// it may have been sent, where its thread cannot tell; cleared and left, it is offered no more.
TEST_F(AnswerTest, AnAnswerEndedOnItsWayIsOfferedAgainInTheBar) {
  open("asktome");
  auto gate = std::make_shared<testing_support::ReplyGate>();
  server.on(kReplySaveRoute, FakeReply::json({{"code", 0}, {"msg", "回复成功"}}).heldBy(gate));
  answer("少量饮用，避免睡前饮用");
  ASSERT_TRUE(waitForRequests(kReplySaveRoute, 1));
  net::HttpClient::shared().endSession();
  gate->open();
  navigation->popViewControllerAnimated(false);
  detail.reset();
  finishAnimations();
  for (const auto& alert : harness.alerts()) alert->dismissWithClickedButtonIndex(0, false);
  finishAnimations();

  // The doctor's own view of the question, where the answer would stand, cannot be read.
  server.answer(kDetailRoute, [](const testing_support::RecordedRequest& request) {
    if (request.param("isReply") == "1") return FakeReply::text("", "text/html", 500);
    return FakeReply::json(accepted(detailData()));
  });
  open("asktome");
  EXPECT_EQ(answerBox()->text(), "少量饮用，避免睡前饮用");
  EXPECT_EQ(alertMessage(), "这条回复上次发送时没有收到回复，可能已经发送，请先到“我的回复”中查看，以免重复回复");
  dismissAlert();
  ASSERT_TRUE(answerBox()->replaceText(""));
  navigation->popViewControllerAnimated(false);
  detail.reset();
  finishAnimations();
  open("asktome");
  EXPECT_EQ(answerBox()->text(), "");
  EXPECT_TRUE(harness.alerts().empty());
}

// The service's side of question 77: the thread its doctor's own view lists (his reply, the
// follow-ups), which an answer it takes joins, and what an answer gets.
struct QuestionService {
  std::mutex mutex;
  std::string reply;
  Value followUps = Value::array();
  // The doctor's own view of the question cannot be read.
  bool threadUnreadable = false;
  bool takes = false;
  FakeReply answered = FakeReply::json({{"code", 0}, {"msg", "回复成功"}});
};

class AnswerLookupTest : public AnswerTest {
 protected:
  std::shared_ptr<QuestionService> service;

  // The two kinds of answer: the first to a question ("replySave"), and one to a follow-up.
  struct Kind {
    const char* column;
    const char* route;
  };
  static constexpr Kind kKinds[] = {{"asktome", kReplySaveRoute}, {"zhuiwen", kReplyZhuiwenRoute}};

  // A new service; a follow-up column's question has his reply and the asker's follow-up.
  void serve(const Kind& kind) {
    service = std::make_shared<QuestionService>();
    if (std::string(kind.column) == "zhuiwen") {
      service->reply = "<b>建议</b>规律服药。";
      service->followUps.push_back({{"content", "那我还要吃吗？"}, {"intime", kNow - 300}, {"reply_uid", 501}});
    }
    server.answer(kDetailRoute, [service = service](const testing_support::RecordedRequest& request) {
      std::lock_guard lock(service->mutex);
      if (request.param("isReply") == "1" && service->threadUnreadable) return FakeReply::text("", "text/html", 500);
      Value data = detailData();
      data["rep_content"] = service->reply;
      data["zhuiwen"] = service->followUps;
      return FakeReply::json(accepted(data));
    });
    const auto answer = [service = service](const testing_support::RecordedRequest& request) {
      std::lock_guard lock(service->mutex);
      if (service->takes && request.param("command") == "replySave") service->reply = request.param("suggest");
      if (service->takes && request.param("command") == "replyZhuiwen")
        service->followUps.push_back({{"content", request.param("content")}, {"intime", kNow}, {"reply_uid", kPid}});
      return service->answered;
    };
    server.answer(kReplySaveRoute, answer);
    server.answer(kReplyZhuiwenRoute, answer);
  }
  template <typename Change>
  void change(Change&& change) {
    std::lock_guard lock(service->mutex);
    change(*service);
  }
  // Sends `text`, which the service takes or not, with no answer: he is told its fate is unknown.
  void sendWithNoAnswer(const Kind& kind, const std::string& text, bool takes) {
    change([&](QuestionService& s) {
      s.takes = takes;
      s.answered = FakeReply::text("", "text/html", 500);
    });
    open(kind.column);
    answer(text);
    landed();
    EXPECT_EQ(alertMessage(), "没有收到回复，您的回复可能已经发送，请稍后到“我的回复”中查看");
    dismissAlert();
  }
  void leave() {
    navigation->popViewControllerAnimated(false);
    detail.reset();
    finishAnimations();
  }
};

constexpr const char* kMayBeAnswered = "这条回复上次发送时没有收到回复，可能已经发送，请先到“我的回复”中查看，以免重复回复";

// An answer whose reply never came is looked up at the next opening in the question's thread:
// one the service took after the time-out is not offered again; one it did not take is offered
// as unsent, without words; only where the thread cannot be read is it offered as may be sent.
TEST_F(AnswerLookupTest, TheNextOpeningLooksTheAnswerUpInTheThread) {
  const struct {
    const char* name;
    bool takes;
    bool unreadable;
    const char* offered;
    const char* told;
  } cases[] = {
      {"taken", true, false, "", "<no alert>"},
      {"not taken", false, false, "两周后复查", "<no alert>"},
      {"the thread cannot be read", false, true, "两周后复查", kMayBeAnswered},
  };
  for (const Kind& kind : kKinds)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind.column) + ": " + c.name);
      serve(kind);
      sendWithNoAnswer(kind, "两周后复查", c.takes);
      leave();
      change([&](QuestionService& s) { s.threadUnreadable = c.unreadable; });
      open(kind.column);
      EXPECT_EQ(answerBox()->text(), c.offered);
      EXPECT_EQ(alertMessage(), c.told);
      if (harness.alerts().size()) dismissAlert();
      ASSERT_TRUE(answerBox()->replaceText(""));
      leave();
    }
}

// The same answer again after no reply is looked up in the thread before he is asked: held, it
// does not go twice and the answer is done; not there, it goes at once; he is asked only where
// the thread cannot be read.
TEST_F(AnswerLookupTest, AnAnswerSentAgainIsLookedUpBeforeHeIsAsked) {
  const struct {
    const char* name;
    bool takes;
    bool unreadable;
    std::size_t sent;
    const char* told;
  } cases[] = {
      {"taken", true, false, 1, "回复成功"},
      {"not taken", false, false, 2, "回复成功"},
      {"the thread cannot be read", false, true, 1, "这条回复上次发送时没有收到回复，可能已经发送，确定要再次发送吗？"},
  };
  for (const Kind& kind : kKinds)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind.column) + ": " + c.name);
      navigation->popToRootViewControllerAnimated(false);
      serve(kind);
      const std::size_t before = server.requestsTo(kind.route).size();
      sendWithNoAnswer(kind, "两周后复查", c.takes);
      change([&](QuestionService& s) {
        s.threadUnreadable = c.unreadable;
        s.answered = FakeReply::json({{"code", 0}, {"msg", "回复成功"}});
      });
      ASSERT_TRUE(harness.tap("发送"));
      landed();
      EXPECT_EQ(server.requestsTo(kind.route).size() - before, c.sent);
      EXPECT_EQ(alertMessage(), c.told);
      if (c.unreadable) {
        ASSERT_TRUE(harness.pressAlertButton("取消"));
        ASSERT_TRUE(answerBox()->replaceText(""));
      } else {
        EXPECT_EQ(top(), root) << "answered";
        dismissAlert();
      }
    }
}

// An answer the service refused while the phone could not note the refusal stays marked gone
// out; the next opening finds it missing from the thread and offers it as unsent, never as one
// that may have been sent.
TEST_F(AnswerLookupTest, ARefusalThePhoneCouldNotNoteIsOfferedAsUnsent) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.column);
    serve(kind);
    auto gate = std::make_shared<testing_support::ReplyGate>();
    change([&](QuestionService& s) { s.answered = FakeReply::json({{"code", 2}, {"msg", "该问题已关闭"}}).heldBy(gate); });
    open(kind.column);
    const std::size_t before = server.requestsTo(kind.route).size();
    answer("两周后复查");
    ASSERT_TRUE(waitForRequests(kind.route, before + 1));
    {
      base::files::FailingFileCalls full({{ENOSPC, base::files::FileCall::Open, ""}});
      gate->open();
      ASSERT_TRUE(waitForAlert());
      landed();
    }
    EXPECT_EQ(alertMessage(), "该问题已关闭");
    dismissAlert();
    const auto kept =
        testing_support::keptOnDisk(KeptSends::keyOf(std::string("questions.answer\n") + kind.column + "\n77", kPid));
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->stage, KeptSends::Stage::Out) << "the refusal could not be noted";
    leave();

    open(kind.column);
    EXPECT_EQ(answerBox()->text(), "两周后复查");
    EXPECT_EQ(alertMessage(), "<no alert>");
    ASSERT_TRUE(answerBox()->replaceText(""));
    leave();
  }
}

TEST_F(AnswerTest, OneAnswerIsSentAtATime) {
  open("asktome");
  FakeReply slow = FakeReply::json({{"code", 0}, {"msg", "回复成功"}});
  slow.delay = 0.3;
  server.on(kReplySaveRoute, slow);
  answer("少量饮用");
  auto send = allIn<ui::Button>(bar()).back();
  send->sendActionsForControlEvents(ui::Control::TouchUpInside);
  send->sendActionsForControlEvents(ui::Control::TouchUpInside);
  landed();
  EXPECT_EQ(server.requestsTo(kReplySaveRoute).size(), 1u);
}

TEST_F(AnswerTest, AFollowUpAnswerNeedsTheLoadedReply) {
  open("zhuiwen", {{"code", 1}, {"msg", "问题不存在"}});
  dismissAlert();
  answer("两周后复查");
  EXPECT_EQ(alertMessage(), "问题详情尚未加载，请稍后重试");
  EXPECT_TRUE(server.requestsTo(kReplyZhuiwenRoute).empty());
}

TEST_F(AnswerTest, TheBarStartsLowOrHighByTheQuestionAndGrowsWithTheTextUpToSixtyPoints) {
  open("asktome", accepted(detailData("1")));
  EXPECT_EQ(bar()->frame().height(), 45);
  EXPECT_EQ(answerBox()->placeholder(), "请尽可能给患者详细的解答");
  open("asktome", accepted(detailData("0")));
  EXPECT_EQ(bar()->frame().height(), 90);
  EXPECT_EQ(answerBox()->placeholder(), "请尽可能给患者详情的解答");

  ASSERT_TRUE(harness.fillField(0, "一行"));
  const double oneLine = answerBox()->sizeThatFits({answerBox()->bounds().width(), 0}).height;
  EXPECT_DOUBLE_EQ(bar()->frame().height(), oneLine + 24);
  EXPECT_DOUBLE_EQ(answerBox()->frame().height(), oneLine);
  ASSERT_TRUE(harness.fillField(0, "一\n二\n三\n四\n五\n六"));
  EXPECT_DOUBLE_EQ(bar()->frame().height(), 60 + 24) << "then the text scrolls inside the box";
  EXPECT_DOUBLE_EQ(answerBox()->frame().height(), 60);
}

TEST_F(AnswerTest, PlusSwitchesBetweenThePanelAndTheKeyboardAndATouchOnTheConversationClosesBoth) {
  open("asktome");
  const double height = screenHeight();
  EXPECT_TRUE(panel()->isHidden());
  EXPECT_DOUBLE_EQ(bar()->frame().maxY(), height);

  ASSERT_TRUE(harness.tap("+"));
  finishAnimations();
  EXPECT_FALSE(panel()->isHidden());
  EXPECT_DOUBLE_EQ(panel()->frame().maxY(), height);
  EXPECT_DOUBLE_EQ(bar()->frame().maxY(), height - 100);

  ASSERT_TRUE(harness.tap("+"));
  finishAnimations();
  EXPECT_TRUE(answerBox()->isFirstResponder());
  EXPECT_TRUE(panel()->isHidden());
  EXPECT_DOUBLE_EQ(bar()->frame().maxY(), height - 216) << "the bar rides on the keyboard";

  ASSERT_TRUE(harness.tap("+"));
  finishAnimations();
  EXPECT_FALSE(answerBox()->isFirstResponder());
  EXPECT_FALSE(panel()->isHidden());
  EXPECT_DOUBLE_EQ(bar()->frame().maxY(), height - 100);

  auto table = firstIn<ui::TableView>(detail->view());
  ASSERT_TRUE(harness.tap(std::static_pointer_cast<ui::View>(table))) << harness.lastError();
  finishAnimations();
  EXPECT_TRUE(panel()->isHidden());
  EXPECT_DOUBLE_EQ(bar()->frame().maxY(), height);

  ASSERT_TRUE(harness.tap(std::static_pointer_cast<ui::View>(answerBox())));
  finishAnimations();
  EXPECT_TRUE(answerBox()->isFirstResponder());
  ASSERT_TRUE(harness.tap(std::static_pointer_cast<ui::View>(table)));
  finishAnimations();
  EXPECT_FALSE(answerBox()->isFirstResponder());
  EXPECT_DOUBLE_EQ(bar()->frame().maxY(), height);
}

}  // namespace
}  // namespace questions_test
