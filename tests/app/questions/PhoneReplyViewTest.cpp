// The phone column: its one button takes the next phone question and opens it at once;
// a refusal or a failure opens nothing.

#include <memory>
#include <string>
#include <vector>

#include "Questions/PhoneReplyView.h"
#include "Questions/QuestionAreaInfoViewController.h"
#include "Questions/QuestionColumnsScreen.h"
#include "QuestionsFixture.h"
#include "Tool/BasicViewController.h"
#include "ui/Button.h"

namespace questions_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// A minimal home: a screen that can be pushed and that also names its selected column. The phone
// view has to get the column name for the detail through this interface. The name is returned by
// reference to the member, so it lives as long as the home does.
class PhoneHome : public BasicViewController, public QuestionColumnsScreen {
 public:
  std::string selected = "mobileDetail";
  const std::string& indexName() const override { return selected; }
};

class PhoneReplyViewTest : public QuestionsTest {
 protected:
  std::shared_ptr<PhoneHome> home;
  std::shared_ptr<PhoneReplyView> phone;

  // The home is pushed before the phone view is put into it, so the view has a screen to push the
  // detail from. The detail route refuses, because the tests look at which question was opened and
  // not at its content.
  void SetUp() override {
    signIn();
    server.on(kDetailRoute, FakeReply::json({{"code", 1}}));
    home = AllocDeallocViewController::create<PhoneHome>();
    push(home);
    phone = PhoneReplyView::create({0, 100, 375, 500});
    home->view()->addSubview(phone);
  }
  // The reply must be registered before the tap. After it has arrived, the main loop has to run
  // for the view to handle it, and a pushed detail needs its animation finished before top() can
  // be compared.
  void rush(const Value& reply) {
    server.on(kPhoneRoute, FakeReply::json(reply));
    ASSERT_TRUE(harness.tap("抢答")) << harness.lastError();
    ASSERT_TRUE(waitForReplies());
    base::RunLoop::main().runPending();
    finishAnimations();
  }
};

TEST_F(PhoneReplyViewTest, TheViewSaysAPatientWaitsAndTheRushAsksWithTheDoctorsSign) {
  EXPECT_TRUE(harness.findShowing("有患者在等待电话解答"));
  // A refusal serves here because the request is all that matters and no detail should open over
  // the view.
  rush({{"code", 1}, {"msg", "暂无电话问题"}});
  auto request = server.requestsTo(kPhoneRoute).back();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(names(request), (std::vector<std::string>{"command", "userid", "tag", "sign"}));
  EXPECT_EQ(request.param("userid"), kPid);
  EXPECT_EQ(request.param("tag"), "mobile");
  // The id and the tag are signed, in that order; the command is left out.
  EXPECT_EQ(request.param("sign"), sign({kPid, "mobile"}));
}

TEST_F(PhoneReplyViewTest, ATakenQuestionOpensAtOnceInTheSelectedColumn) {
  const struct {
    Value data;
    const char* id;
  } cases[] = {{1234, "1234"}, {"3201", "3201"}, {12.0, "12"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    rush({{"code", 0}, {"data", c.data}});
    auto detail = std::dynamic_pointer_cast<QuestionAreaInfoViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->questionId(), c.id);
    EXPECT_EQ(detail->fromType(), 0);
    EXPECT_EQ(detail->columnName(), "mobileDetail");
    EXPECT_FALSE(isLoading(phone));
    // The detail is popped so that the button is within reach again for the next pass.
    navigation->popViewControllerAnimated(false);
    finishAnimations();
  }
}

TEST_F(PhoneReplyViewTest, ARefusalAFailureOrAReplyWithoutAQuestionOpensNothing) {
  const struct {
    Value reply;
    const char* shown;
  } cases[] = {
      {{{"code", 1}, {"msg", "暂无电话问题"}}, "暂无电话问题"},
      {{{"code", 1}}, ""},
      {{{"code", 0}}, "服务器返回数据异常，请稍后重试"},
      {{{"code", 0}, {"data", ""}}, "服务器返回数据异常，请稍后重试"},
      {{{"code", 0}, {"data", {{"id", 1}}}}, "服务器返回数据异常，请稍后重试"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.dump());
    rush(c.reply);
    EXPECT_EQ(top(), home);
    EXPECT_EQ(alertMessage(), c.shown);
    EXPECT_FALSE(isLoading(phone));
    dismissAlert();
  }

  // The tap is made directly because rush() would register an answer and wait for it, and a
  // stopped server gives none.
  server.stop();
  ASSERT_TRUE(harness.tap("抢答"));
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "网络连接异常");
  EXPECT_EQ(top(), home);
}

TEST_F(PhoneReplyViewTest, OneQuestionIsTakenAtATime) {
  FakeReply slow = FakeReply::json({{"code", 1}, {"msg", "暂无电话问题"}});
  slow.delay = 0.3;
  server.on(kPhoneRoute, slow);
  auto button = firstIn<ui::Button>(phone);
  // The action is sent to the button itself and not through a touch. Whatever may cover the button
  // while loading can't stop it, so the view has to refuse the second and third press on its own.
  for (int i = 0; i < 3; ++i) button->sendActionsForControlEvents(ui::Control::TouchUpInside);
  ASSERT_TRUE(waitForReplies());
  base::RunLoop::main().runPending();
  EXPECT_EQ(server.requestsTo(kPhoneRoute).size(), 1u);
}

// The server gives the question to this doctor whether or not the home still stands: when
// the doctor has left it (the home released, or another screen over it) the question lists
// reload, so the question shows among the doctor's replies; no detail is pushed over another
// screen, and a refusal tells the lists nothing.
TEST_F(PhoneReplyViewTest, AQuestionTakenAfterTheHomeWasLeftReloadsTheLists) {
  const struct {
    const char* name;
    bool released;
    Value reply;
    std::size_t reloads;
  } cases[] = {
      {"home released", true, {{"code", 0}, {"data", 1234}}, 1},
      {"home covered", false, {{"code", 0}, {"data", 1234}}, 1},
      {"home released, refused", true, {{"code", 1}, {"msg", "暂无电话问题"}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case releases the home, so the second builds a new one. The second only covers it,
    // and the third goes on with that same home.
    if (!home) {
      home = AllocDeallocViewController::create<PhoneHome>();
      push(home);
      phone = PhoneReplyView::create({0, 100, 375, 500});
      home->view()->addSubview(phone);
    }
    // A new log for each pass starts from nought, so reloads of an earlier case are not counted
    // again.
    NotificationLog reloads("reload");
    FakeReply slow = FakeReply::json(c.reply);
    slow.delay = 0.3;
    server.on(kPhoneRoute, slow);
    const std::size_t asked = server.requestsTo(kPhoneRoute).size() + 1;
    ASSERT_TRUE(harness.tap("抢答")) << harness.lastError();
    // The request must have reached the server before the home is left; the delay then makes the
    // answer come after it.
    ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kPhoneRoute).size() == asked; }));
    auto other = ui::ViewController::create();
    // Watches the view without keeping it alive. Once the test has dropped its own pointers it
    // must be gone, which shows that the request under way does not hold on to it.
    std::weak_ptr<PhoneReplyView> gone = phone;
    if (c.released) {
      navigation->popToRootViewControllerAnimated(false);
      phone.reset();
      home.reset();
      finishAnimations();
      ASSERT_TRUE(gone.expired());
    } else {
      navigation->pushViewController(other, false);
      finishAnimations();
    }
    ASSERT_TRUE(waitForReplies());
    base::RunLoop::main().runPending();
    finishAnimations();
    EXPECT_EQ(server.requestsTo(kPhoneRoute).size(), asked);
    EXPECT_EQ(reloads.posts.size(), c.reloads);
    EXPECT_FALSE(std::dynamic_pointer_cast<QuestionAreaInfoViewController>(top()));
    EXPECT_TRUE(harness.alerts().empty()) << "the view's own alerts went with it";
    // The covering screen is taken off again so that the next pass can tap the button.
    if (!c.released) navigation->popViewControllerAnimated(false);
    finishAnimations();
  }
}

}  // namespace
}  // namespace questions_test
