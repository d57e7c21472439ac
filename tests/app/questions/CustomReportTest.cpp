// A report in the doctor's own words: the length it must reach counted in Chinese
// characters, the request, where a success lands and whether the lists reload, refusals,
// failures and one report at a time.

#include <memory>
#include <string>
#include <vector>

#include "Questions/CustomReportViewController.h"
#include "QuestionsFixture.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenMessage.h"
#include "support/BlankTexts.h"
#include "ui/Button.h"

namespace questions_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// U+2006, the six-per-em space that input methods leave between letters.
const std::string kSixPerEm = "\u2006";

// Drives the report screen through taps and reads back its alerts, the requests at the fake server
// and the navigation stack. The helpers leave their results in `detail` and `report`, because the
// ASSERT macros need a function returning void.
class CustomReportTest : public QuestionsTest {
 protected:
  std::shared_ptr<QuestionAreaInfoViewController> detail;
  std::shared_ptr<CustomReportViewController> report;

  // The stack is hosted here, so openers and the detail can be pushed at once. The success reply
  // is a default: a test that needs another answer sets the same route again.
  void SetUp() override {
    signIn();
    hostStack();
    server.on(kReportRoute, FakeReply::json({{"code", 0}, {"msg", "投诉成功"}}));
  }

  // The report of question "77", opened from its detail by the sheet's last reason.
  void open() {
    detail = openDetail(accepted(waitingQuestion()));
    ASSERT_TRUE(harness.tap(harness.findTag(402))) << harness.lastError();
    ASSERT_TRUE(harness.pressAlertButton("其他理由")) << harness.lastError();
    finishAnimations();
    // The cast doubles as the check that the last reason led to the report screen, since another
    // type on top gives null.
    report = std::dynamic_pointer_cast<CustomReportViewController>(top());
    ASSERT_TRUE(report);
  }
  // Settles before returning, so a caller can check the alert and the requests at once. Tests that
  // need the reply still pending tap for themselves.
  void send(const std::string& reason) {
    ASSERT_TRUE(harness.fillField(0, reason)) << harness.lastError();
    ASSERT_TRUE(harness.tap("提交")) << harness.lastError();
    settle();
  }
};

TEST_F(CustomReportTest, OpensOnAnEmptyReasonWithItsButtons) {
  open();
  EXPECT_EQ(report->title(), "其他举报原因");
  auto text = firstIn<PlaceholderTextView>(report->view());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->placeholder(), "请输入您要举报的内容");
  EXPECT_TRUE(harness.find("提交"));
  EXPECT_TRUE(harness.findPicture("report"));
  ASSERT_TRUE(harness.tap("取消"));
  finishAnimations();
  EXPECT_EQ(top(), detail);
  EXPECT_TRUE(server.requestsTo(kReportRoute).empty());
}

TEST_F(CustomReportTest, AReasonMustCountFiveChineseCharacters) {
  struct Case {
    std::string reason;
    const char* refusal;  // null: sent
  };
  // Two ASCII letters count as one Chinese character: "abcdefghi" has nine and falls short,
  // "abcdefghij" makes exactly five, and "一二三四ab" is four plus one. Two six-per-em spaces do not
  // lift four characters to five. Five emoji are refused as too short, not as empty.
  std::vector<Case> cases = {
      {"", "您输入的内容不能为空"},
      {"一二三四", "投诉理由不得少于5个汉字！"},
      {"一二三四五", nullptr},
      {"abcdefghi", "投诉理由不得少于5个汉字！"},
      {"abcdefghij", nullptr},
      {"一二三四ab", nullptr},
      {"一二三四" + kSixPerEm + kSixPerEm, "投诉理由不得少于5个汉字！"},
      {kSixPerEm + kSixPerEm + kSixPerEm + kSixPerEm + kSixPerEm + kSixPerEm, "您输入的内容不能为空"},  // white space
      {"          ", "您输入的内容不能为空"},  // counts five, but shows nothing
      {"😀😀😀😀😀", "投诉理由不得少于5个汉字！"},
  };
  // Five fillers or blanks count five Chinese characters, and are as empty.
  for (const std::string& blank : testing_support::blankTexts()) cases.push_back({blank + blank + blank, "您输入的内容不能为空"});
  // A refusing reply keeps the report on top, so one screen serves all the cases; a success would
  // leave it.
  server.on(kReportRoute, FakeReply::json({{"code", 3}, {"msg", "已举报过"}}));
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // Requests pile up over the cases, so each case is judged by the difference it makes.
    const auto before = server.requestsTo(kReportRoute).size();
    send(c.reason);
    if (c.refusal) {
      EXPECT_EQ(alertMessage(), c.refusal);
      EXPECT_EQ(server.requestsTo(kReportRoute).size(), before);
    } else {
      ASSERT_EQ(server.requestsTo(kReportRoute).size(), before + 1);
      auto request = server.requestsTo(kReportRoute).back();
      EXPECT_EQ(names(request), (std::vector<std::string>{"command", "userid", "id", "sign", "reason"}));
      EXPECT_EQ(request.param("id"), "77");
      // The sign covers the user and the question only; the reason travels outside it.
      EXPECT_EQ(request.param("sign"), sign({kPid, "77"}));
      EXPECT_EQ(request.param("reason"), c.reason) << "as typed";
      EXPECT_EQ(alertMessage(), "已举报过");
    }
    dismissAlert();
    EXPECT_EQ(top(), report);
  }
}

TEST_F(CustomReportTest, ASuccessLandsBeneathTheDetailAndReloadsOnlyQuestionColumns) {
  for (const auto& c : kLandings) {
    SCOPED_TRACE(c.name);
    // The previous case ended on its opener, so the stack is cut back to the root before the next
    // one is pushed.
    navigation->popToRootViewControllerAnimated(false);
    base::RunLoop::main().runPending();
    auto opener = pushOpener(c.opener);
    open();
    // Created after the screens are open, so that only posts from the sending onwards are counted.
    NotificationLog reload("reload");
    send("提问内容与医学无关");
    EXPECT_EQ(alertMessage(), "投诉成功");
    EXPECT_EQ(top(), opener);
    // Root, opener, detail and report make four before sending; the landing leaves root and
    // opener.
    EXPECT_EQ(navigation->viewControllers().size(), 2u) << "the detail left as well";
    EXPECT_EQ(reload.posts.size(), c.reloads);
    dismissAlert();
  }
}

TEST_F(CustomReportTest, AReportReachingTheServerAfterTheDoctorLeftPopsNothing) {
  pushOpener(Opener::Home);
  open();
  FakeReply slow = FakeReply::json({{"code", 0}, {"msg", "投诉成功"}});
  // Holds the reply back long enough for the doctor to leave while the request is under way.
  slow.delay = 0.3;
  server.on(kReportRoute, slow);
  ASSERT_TRUE(harness.fillField(0, "提问内容与医学无关"));
  ASSERT_TRUE(harness.tap("提交"));
  // Without this wait the screen could be left before the request had gone out, and the late reply
  // would go untested.
  ASSERT_TRUE(waitForRequests(kReportRoute, 1));
  ASSERT_TRUE(harness.back());
  finishAnimations();
  settle();
  EXPECT_EQ(top(), detail);
  // Root, opener and detail remain; a landing carried out by the late reply would have left two.
  EXPECT_EQ(navigation->viewControllers().size(), 3u);
}

TEST_F(CustomReportTest, RefusalsAndFailuresKeepTheTextForAnotherTry) {
  open();
  server.on(kReportRoute, FakeReply::json({{"code", 2}, {"msg", Value()}}));
  send("提问内容与医学无关");
  ASSERT_EQ(harness.alerts().size(), 1u) << "here a refusal without words still shows";
  EXPECT_EQ(alertMessage(), "");
  dismissAlert();

  server.on(kReportRoute, FakeReply::json({{"msg", "投诉成功"}}));
  // Tapped without filling the field again, so this request depends on the text having outlived
  // the refusal.
  ASSERT_TRUE(harness.tap("提交"));
  settle();
  EXPECT_EQ(alertMessage(), "服务器返回数据异常，请稍后重试") << "a reply without code is no success";
  dismissAlert();

  server.stop();
  ScreenMessage::showMessage("另一个提示");
  // Another alert is standing, so the action goes straight to the button instead of through a tap
  // on the screen.
  std::static_pointer_cast<ui::Button>(harness.findShowing("提交"))
      ->sendActionsForControlEvents(ui::Control::TouchUpInside);
  settle();
  ASSERT_EQ(harness.alerts().size(), 2u);
  EXPECT_EQ(alertMessage(), "网络连接异常") << "said over the standing alert";
  EXPECT_EQ(top(), report);
  EXPECT_EQ(firstIn<PlaceholderTextView>(report->view())->text(), "提问内容与医学无关");
}

TEST_F(CustomReportTest, OneReportAtATime) {
  auto opener = pushOpener(Opener::MyReplies);
  open();
  FakeReply slow = FakeReply::json({{"code", 0}, {"msg", "投诉成功"}});
  slow.delay = 0.3;
  server.on(kReportRoute, slow);
  ASSERT_TRUE(harness.fillField(0, "提问内容与医学无关"));
  auto button = std::static_pointer_cast<ui::Button>(harness.findShowing("提交"));
  // Both actions come before anything settles, and the delayed reply keeps the first report
  // pending when the second arrives.
  button->sendActionsForControlEvents(ui::Control::TouchUpInside);
  button->sendActionsForControlEvents(ui::Control::TouchUpInside);
  settle();
  EXPECT_EQ(server.requestsTo(kReportRoute).size(), 1u);
  EXPECT_EQ(top(), opener) << "one success, one landing";
  EXPECT_EQ(harness.alerts().size(), 1u);
}

}  // namespace
}  // namespace questions_test
