// Editing an own reply: the editor opens on the reply without markers, refuses an empty
// text, sends the edit with its sign, and after success tells the doctor, reloads the
// detail beneath, refreshes the lists and leaves.

#include <memory>
#include <string>
#include <vector>

#include "Questions/QuestionAreaInfoViewController.h"
#include "Questions/UpdateMyReplyViewController.h"
#include "QuestionsFixture.h"
#include "Tool/PlaceholderTextView.h"
#include "support/BlankTexts.h"
#include "ui/Button.h"

namespace questions_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// Drives the reply editor through its screens against a scripted server. ownReply builds the
// question's answer, openEditor opens the detail on it and taps through to the editor, and the
// tests then fill the field, submit, and check the alert, the recorded requests and the page on
// top. SetUp signs in, hosts the stack and registers a successful save, which a test replaces when
// it needs a refusal or a slow answer. openEditor registers the detail's answer itself, so a
// different detail for after the edit has to be set once the editor is open.
Value ownReply(const char* rid = "88") {
  return accepted({{"rid", rid},
                   {"id", "77"},
                   {"intime", kNow - 3600},
                   {"isEdit", "1"},
                   {"detail_1", "每天两杯咖啡。"},
                   {"suggest", "<b>建议</b>少喝"},
                   {"rep_content", "<b>建议</b>少喝"},
                   {"rep_intime", kNow - 3000}});
}

class UpdateMyReplyTest : public QuestionsTest {
 protected:
  // Kept so that a test can check that this very page is on top again after the editor has left.
  std::shared_ptr<QuestionAreaInfoViewController> detail;

  void SetUp() override {
    signIn();
    hostStack();
    server.on(kReplySaveRoute, FakeReply::json({{"code", 0}, {"msg", "修改成功"}}));
  }

  // The doctor's reply in "reply", opened from the detail's edit bar.
  void openEditor(const Value& reply = ownReply()) {
    // Has to be registered before the push, since the detail asks for its question as it opens.
    server.on(kDetailRoute, FakeReply::json(reply));
    detail = AllocDeallocViewController::create<QuestionAreaInfoViewController>();
    detail->setQuestionId("77");
    detail->setFromType(1);
    detail->setColumnName("reply");
    push(detail);
    landed();
    ASSERT_TRUE(harness.tap("修改回复")) << harness.lastError();
    finishAnimations();
    ASSERT_TRUE(std::dynamic_pointer_cast<UpdateMyReplyViewController>(top()));
  }
  // The order matters: the answers arrive first, then the main loop runs what they queued, and
  // only then can the animations started by that work be finished.
  void landed() {
    ASSERT_TRUE(waitForReplies());
    base::RunLoop::main().runPending();
    finishAnimations();
  }
  // Searches the top page at the time of the call, so it finds the editor's field only while the
  // editor is on top.
  std::shared_ptr<PlaceholderTextView> textView() const { return firstIn<PlaceholderTextView>(top()->view()); }
  void submit() { ASSERT_TRUE(harness.tap("提交")) << harness.lastError(); }
};

TEST_F(UpdateMyReplyTest, TheEditorOpensOnTheReplyWithoutItsMarkers) {
  openEditor();
  EXPECT_EQ(top()->title(), "修改回复");
  EXPECT_EQ(textView()->text(), "建议少喝");
}

TEST_F(UpdateMyReplyTest, AnEmptyTextIsRefusedAndTheUnchangedOneIsSentWithItsSign) {
  openEditor();
  ASSERT_TRUE(harness.fillField(0, ""));
  finishAnimations();
  submit();
  // The alert speaks of an unchanged text, but a blank field is what brings it up: the unchanged
  // reply is accepted further down.
  EXPECT_EQ(alertMessage(), "您还没有修改哦，修改后才能提交。");
  EXPECT_TRUE(server.requestsTo(kReplySaveRoute).empty());
  dismissAlert();
  // An answer replaced by marks or fillers would leave the question with an answer that shows nothing.
  for (const std::string& blank : testing_support::blankTexts({"\u3000\u200B", " \n"})) {
    SCOPED_TRACE(blank);
    ASSERT_TRUE(harness.fillField(0, blank));
    finishAnimations();
    submit();
    EXPECT_EQ(alertMessage(), "您还没有修改哦，修改后才能提交。");
    EXPECT_TRUE(server.requestsTo(kReplySaveRoute).empty());
    // The alert has to go before the next round, which could otherwise read this one's message and
    // pass on it.
    dismissAlert();
  }

  ASSERT_TRUE(harness.fillField(0, "建议少喝"));
  finishAnimations();
  submit();
  ASSERT_TRUE(waitForRequests(kReplySaveRoute, 1));
  auto request = server.requestsTo(kReplySaveRoute).back();
  EXPECT_EQ(request.method, "GET");
  // Compared as an ordered list, so a missing, additional or moved parameter fails the test.
  EXPECT_EQ(names(request), (std::vector<std::string>{"command", "userid", "id", "rid", "tag", "sign", "suggest"}));
  EXPECT_EQ(request.param("userid"), kPid);
  EXPECT_EQ(request.param("id"), "77");
  EXPECT_EQ(request.param("rid"), "88");
  EXPECT_EQ(request.param("tag"), "reply");
  // The sign covers the user, the question and the tag, in this order; rid and the text are not
  // part of it.
  EXPECT_EQ(request.param("sign"), sign({kPid, "77", "reply"}));
  EXPECT_EQ(request.param("suggest"), "建议少喝") << "no markers go back unless typed";
}

TEST_F(UpdateMyReplyTest, ASuccessSaysSoReloadsTheDetailRefreshesTheListsAndLeaves) {
  openEditor();
  NotificationLog reload("reload");
  Value edited = ownReply();
  edited["data"]["rep_content"] = "每天不超过一杯";
  server.on(kDetailRoute, FakeReply::json(edited));
  ASSERT_TRUE(harness.fillField(0, "每天不超过一杯"));
  finishAnimations();
  submit();
  // The first request came from opening the detail, so a count of two means it loaded again after
  // the save.
  ASSERT_TRUE(waitForRequests(kDetailRoute, 2)) << "the detail beneath asks again";
  landed();
  EXPECT_EQ(harness.briefMessages(), (std::vector<std::string>{"修改成功"}));
  EXPECT_EQ(reload.posts.size(), 1u);
  EXPECT_EQ(top(), detail);
  EXPECT_TRUE(harness.findShowing("每天不超过一杯")) << "the detail shows the new reply";
}

TEST_F(UpdateMyReplyTest, ARefusalOrAFailureKeepsTheEditor) {
  openEditor();
  // With code 3 the server's own msg becomes the alert, while the stopped server below leaves the
  // app to supply its own words.
  server.on(kReplySaveRoute, FakeReply::json({{"code", 3}, {"msg", "已超过修改时间"}}));
  submit();
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "已超过修改时间");
  finishAnimations();
  EXPECT_TRUE(std::dynamic_pointer_cast<UpdateMyReplyViewController>(top()));
  dismissAlert();

  server.stop();
  submit();
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "网络连接异常");
  EXPECT_EQ(textView()->text(), "建议少喝");
}

TEST_F(UpdateMyReplyTest, OneEditIsSentAtATime) {
  openEditor();
  FakeReply slow = FakeReply::json({{"code", 2}, {"msg", "稍后"}});
  slow.delay = 0.3;
  server.on(kReplySaveRoute, slow);
  auto button = harness.find("提交");
  ASSERT_TRUE(button);
  // The events go straight to the button without running the loop in between, so the second and
  // third come while the first edit is still unanswered.
  for (int i = 0; i < 3; ++i)
    std::static_pointer_cast<ui::Button>(button)->sendActionsForControlEvents(ui::Control::TouchUpInside);
  landed();
  EXPECT_EQ(server.requestsTo(kReplySaveRoute).size(), 1u);
}

TEST_F(UpdateMyReplyTest, AnEditWithoutTheReplysIdIsNotSent) {
  // Only the rid is empty; the same unchanged text is sent when the rid is there, so the refusal
  // is due to the id.
  openEditor(ownReply(""));
  submit();
  EXPECT_EQ(alertMessage(), "问题详情尚未加载，请稍后重试");
  EXPECT_TRUE(server.requestsTo(kReplySaveRoute).empty());
}

}  // namespace
}  // namespace questions_test
