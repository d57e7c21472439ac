// The expert's verification form: the checks in their order, the request to the expert
// service with its own sign, and what an acceptance, a refusal and a failure leave.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Account/AccountApi.h"
#include "Account/AccountKeys.h"
#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Account/ExpertCertifyController.h"
#include "Tool/BasicViewController.h"
#include "Tool/Md5.h"
#include "Tool/ZVNavigationController.h"
#include "base/Settings.h"
#include "base/UserDefaults.h"
#include "net/HttpClient.h"
#include "support/AppHarness.h"
#include "support/BlankTexts.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace {

using testing_support::FakeReply;

// One test expects this value from a sandbox whose settings it never wrote, so the constant has to
// match the key the sandbox supplies by itself.
constexpr const char* kKey = "Gm]4%pQ;w7Zk|R2ve8^N";
constexpr const char* kRoute = "expert/club_doctor.php";

// Rows are filled by position: the three inputs as typed, then the expected message. Reordering
// the fields would silently swap the phones.
struct Case {
  const char* name;
  const char* mobile;
  const char* officePhone;
  const char* message;  // "" when the form passes
};

TEST(ExpertCertifyRules, FirstFailingCheckGivesItsMessage) {
  testing_support::Sandbox sandbox;
  // Every refused row breaks a single field and keeps the other two valid, so the message can be
  // traced to that field. Some wrong rows have the right length on purpose: "张 三" is three
  // characters but one is a blank, and "1" followed by five emoji is 1 + 5 × 2 = 11 UTF-16 units,
  // so a length check by itself would let them through. Department phones pass with 8 digits, 11
  // digits, or 11 digits and a hyphen.
  const Case cases[] = {
      {"", "13800000000", "01012345678", "请输入您的姓名"},
      {"   ", "13800000000", "01012345678", "请输入您的姓名"},
      {"张", "13800000000", "01012345678", "姓名需要输入2~4个汉字"},
      {"张三", "13800000000", "01012345678", ""},
      {"欧阳小明", "13800000000", "01012345678", ""},
      {"欧阳小明明", "13800000000", "01012345678", "姓名需要输入2~4个汉字"},
      {"张 三", "13800000000", "01012345678", "姓名需要输入2~4个汉字"},
      {"Li", "13800000000", "01012345678", "姓名需要输入2~4个汉字"},
      // The first and the last character of the CJK block are names too.
      {"一丁", "13800000000", "01012345678", ""},
      {"鿿丁", "13800000000", "01012345678", ""},
      // A character outside the basic plane is two UTF-16 units, neither in the block.
      {"𠀀丁", "13800000000", "01012345678", "姓名需要输入2~4个汉字"},
      {"张三", "", "01012345678", "请输入您的手机号"},
      {"张三", "  ", "01012345678", "请输入您的手机号"},
      {"张三", "23800000000", "01012345678", "请输入正确的手机号！"},
      {"张三", "1380000000", "01012345678", "请输入正确的手机号！"},
      {"张三", "138000000001", "01012345678", "请输入正确的手机号！"},
      // Eleven characters, the first "1", are no phone unless they are digits.
      {"张三", "1380000000a", "01012345678", "请输入正确的手机号！"},
      {"张三", "138 000 000", "01012345678", "请输入正确的手机号！"},
      {"张三", "1\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600", "01012345678", "请输入正确的手机号！"},
      {"张三", "13800000000", "", "请输入您所在科室的科室电话"},
      {"张三", "13800000000", "1234567", "请输入正确的座机号！"},
      {"张三", "13800000000", "12345678", ""},
      {"张三", "13800000000", "123456789", "请输入正确的座机号！"},
      {"张三", "13800000000", "1234567890", "请输入正确的座机号！"},
      {"张三", "13800000000", "01012345678", ""},
      {"张三", "13800000000", "010-12345678", ""},
      {"张三", "13800000000", "0101234567890", "请输入正确的座机号！"},
  };
  // A form that passes yields an empty string, so one comparison serves accepted and refused rows
  // alike.
  for (const Case& c : cases)
    EXPECT_EQ(ExpertCertifyController::validationMessage(c.name, c.mobile, c.officePhone), c.message)
        << c.name << " / " << c.mobile << " / " << c.officePhone;
}

TEST(ExpertCertifyRules, SignIsTheKeyClubActionAndIdentifierWithNothingBetween) {
  testing_support::Sandbox sandbox;
  sandbox.setSettings({{"ExpertKey", kKey}});
  // The literal is "club", "add_expert_verify" and "42" run together, the same source, action and
  // club_id that the request carries in the acceptance test. Changing one of them there without
  // the sign would make the two disagree.
  EXPECT_EQ(AccountApi::expertSign("42"), Md5::getMd5_32Bit_String(std::string(kKey) + "clubadd_expert_verify42"));
}

TEST(ExpertCertifyRules, KeyComesFromTheSettingsAndIsNeverPrinted) {
  testing_support::Sandbox sandbox;
  // Nothing is set in this test, so the key has to come through the settings the sandbox starts
  // with.
  EXPECT_EQ(base::Settings::shared().expertKey(), kKey);
  EXPECT_TRUE(base::Settings::isSecretKey("ExpertKey"));
}

// Puts the form on top of a plain root screen, signed in as doctor 42, with the expert host
// pointing at the fake server. Tests fill and submit through the harness as a user would, then
// look at the request, the brief messages, the stored flag and the navigation stack.
class ExpertCertifyTest : public ::testing::Test {
 protected:
  // Members are built in this order, so the sandbox and the server exist before the harness and
  // the screens that depend on them.
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  // Optional so that the destructor can end it early, while the sandbox and the server are still
  // alive.
  std::optional<testing_support::AppHarness> harness{std::in_place};
  std::shared_ptr<BasicViewController> root = std::make_shared<BasicViewController>();
  std::shared_ptr<ExpertCertifyController> screen = std::make_shared<ExpertCertifyController>();

  ExpertCertifyTest() {
    // The host already ends in "expert/", so a request for "club_doctor.php" lands on
    // "/expert/club_doctor.php", which is kRoute with a leading slash.
    sandbox.setSettings({{"ExpertHostURL", server.url("expert/")}, {"ExpertKey", kKey}});
    // Saved before the form is pushed. The pid "42" comes back as club_id, as the end of the sign
    // and as the start of the submission flag's key.
    base::Value doctor = {{"pid", "42"}, {"isdoctor", 1}, {"isjob", "2"}, {"approveid", "7"},
                          {"xiaozhan", {{"dati", -1}, {"iszj", 1}}}};
    DoctorInfo().saveDoctorInfoWithDict(doctor);
    auto navigation = ZVNavigationController::create(root);
    harness->host(navigation);
    // Without animation, so the form is on top as soon as the constructor ends and its fields can
    // be filled.
    navigation->pushViewController(screen, false);
  }

  ~ExpertCertifyTest() override {
    // Requests still under way are cancelled first, so no late reply reaches screens that are
    // being torn down with the harness.
    net::HttpClient::shared().cancelAll();
    harness.reset();
  }

  // The name, the mobile and the department's phone.
  void fill(const std::string& name, const std::string& mobile, const std::string& office) {
    // Fields are addressed by their position on the screen. A failing ASSERT returns from this
    // helper but not from the test that called it.
    ASSERT_TRUE(harness->fillField(0, name)) << harness->lastError();
    ASSERT_TRUE(harness->fillField(1, mobile)) << harness->lastError();
    ASSERT_TRUE(harness->fillField(2, office)) << harness->lastError();
  }

  void submit() { ASSERT_TRUE(harness->tap("提交")) << harness->lastError(); }
  // The message's time runs out and it goes, as it does before the doctor tries again: until
  // then it lies over the form.
  void closeMessage() {
    harness->advance(0.5);
    ASSERT_TRUE(harness->runUntil([&] { return !ui::ProgressHUD::HUDForView(harness->window()); }));
  }
  // The submit button, touchable or not.
  std::shared_ptr<ui::Button> submitButton() const {
    // Searched afresh on each call, and null when no button with this title is showing, so a
    // caller that may run after the form has closed must check it.
    return std::dynamic_pointer_cast<ui::Button>(harness->findShowing("提交"));
  }

  // The brief messages shown since the last look, as the application keeps them: one may have
  // gone by itself before the test looks (the clock is the real one, and runs on under load).
  static std::vector<std::string> said() {
    // Taking the messages also removes them, which lets the looping tests compare each round with
    // exactly one text.
    std::vector<std::string> texts;
    for (auto& message : ui::Application::shared().takeBriefMessages()) texts.push_back(std::move(message.text));
    return texts;
  }
  using Said = std::vector<std::string>;

  bool submitted() const {
    // The key joins the doctor's id and the suffix, so the flag belongs to that doctor. It reads
    // as false until a submission has been accepted.
    return base::UserDefaults::standard().boolForKey(std::string("42") + std::string(AccountKeys::kCheckingSuffix));
  }
};

TEST_F(ExpertCertifyTest, LoadsTitleDoctorAndGreyPlaceholders) {
  EXPECT_EQ(screen->title(), "专家认证");
  for (auto field : {harness->textField(0), harness->textField(1), harness->textField(2)}) {
    ASSERT_TRUE(field);
    // The colour is optional and is dereferenced on the next line, so its absence has to stop the
    // test here.
    ASSERT_TRUE(field->placeholderColor());
    EXPECT_EQ(*field->placeholderColor(), ui::Color::rgb255(204, 204, 204));
  }
}

TEST_F(ExpertCertifyTest, AcceptedRequestRemembersTheSubmissionAndPops) {
  server.on(kRoute, FakeReply::json({{"state", 1}}));
  // Taken before the submission: the doctor's data stays the same throughout, so the different
  // status read later comes from the remembered submission.
  EXPECT_EQ(DoctorIdenTool::backIden(), DoctorIdenTool::kExpertNotVerified);
  fill("王医生", "13912345678", "02087654321");
  // Held from before the tap, because once the form is popped the button can no longer be found on
  // the screen.
  auto button = submitButton();
  ASSERT_TRUE(button);
  submit();
  // Checked before any reply is processed: the button goes off with the tap itself, which keeps a
  // second tap from sending the form twice.
  EXPECT_FALSE(button->isEnabled());
  // The count shows that the request arrived, the flag that its reply was handled. Waiting for the
  // count alone could look at the screen too early.
  ASSERT_TRUE(harness->runUntil([&] { return server.requestCount() == 1 && submitted(); }));

  auto request = server.requests().front();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/expert/club_doctor.php");
  EXPECT_EQ(request.param("action"), "add_expert_verify");
  EXPECT_EQ(request.param("source"), "club");
  EXPECT_EQ(request.param("sign"), Md5::getMd5_32Bit_String(std::string(kKey) + "clubadd_expert_verify42"));
  // The form holds just these three pairs, so the action, source and sign checked above travel
  // outside it.
  EXPECT_EQ(request.form, (net::form::Pairs{{"depart_phone", "02087654321"}, {"mobile_phone", "13912345678"},
                                            {"club_id", "42"}}));
  EXPECT_EQ(request.param("name"), "") << "the name is checked, never sent";
  EXPECT_EQ(said(), Said{"提交成功"});
  EXPECT_EQ(DoctorIdenTool::backIden(), DoctorIdenTool::kExpertVerificationSubmitted);

  // The form is still on top right after the acceptance and leaves half a second later, so the
  // success message can be read.
  EXPECT_EQ(harness->topViewController(), screen);
  harness->advance(0.5);
  EXPECT_EQ(harness->topViewController(), root);
  EXPECT_FALSE(button->isEnabled()) << "an accepted request leaves the button off";
}

// A name, a mobile and a department's phone are what they are without the blanks a keyboard or
// a paste left around them, and the phones typed in full width are their ASCII digits: the name
// passes its rule, and the phones go so.
TEST_F(ExpertCertifyTest, ValuesWithBlanksAroundThemPassTheRulesAndGoAsTheirWords) {
  // A refusal leaves the form open and turns the button on again, so one screen can take all the
  // variants in turn.
  server.on(kRoute, FakeReply::json({{"state", 0}}));
  const auto names = testing_support::paddedTexts("张三");
  const auto mobiles = testing_support::keyTexts("13912345678");
  const auto offices = testing_support::keyTexts("02087654321");
  // The mobiles set the number of rounds. Names wrap around with the modulo, while the offices are
  // indexed directly and so must be at least as many as the mobiles.
  for (std::size_t i = 0; i < mobiles.size(); ++i) {
    const std::string& name = names[i % names.size()];
    SCOPED_TRACE(name + " / " + mobiles[i] + " / " + offices[i]);
    fill(name, mobiles[i], offices[i]);
    submit();
    // Requests add up over the rounds, so round i waits for i + 1. The button alone would not do:
    // a failed check leaves it enabled without sending anything.
    ASSERT_TRUE(harness->runUntil([&] { return server.requestCount() == i + 1 && submitButton()->isEnabled(); }))
        << testing::PrintToString(said());
    EXPECT_EQ(server.requests().back().form, (net::form::Pairs{{"depart_phone", "02087654321"},
                                                               {"mobile_phone", "13912345678"},
                                                               {"club_id", "42"}}));
    EXPECT_EQ(said(), Said{"对不起，提交失败"}) << "the service's answer, no rule's";
    closeMessage();
  }
}

TEST_F(ExpertCertifyTest, RefusalAndFailureKeepTheFormAndEnableTheButton) {
  struct Outcome {
    std::optional<FakeReply> reply;  // none: the service is down
    const char* message;
  };
  // The stopped server has to be the last row, since nothing starts it again. A reply without a
  // state counts as a refusal and not as a network failure.
  const Outcome outcomes[] = {
      {FakeReply::json({{"state", 0}}), "对不起，提交失败"},
      {FakeReply::json({{"msg", "no state"}}), "对不起，提交失败"},
      {std::nullopt, "对不起，网络原因，提交失败"},
  };
  for (const Outcome& outcome : outcomes) {
    if (outcome.reply)
      server.on(kRoute, *outcome.reply);
    else
      server.stop();
    fill("王医生", "13912345678", "02087654321");
    submit();
    // The tap turns the button off, so its being on again marks the end of the request in all
    // three outcomes.
    ASSERT_TRUE(harness->runUntil([&] { return submitButton()->isEnabled(); })) << outcome.message;
    EXPECT_EQ(said(), Said{outcome.message});
    EXPECT_FALSE(submitted());
    EXPECT_EQ(harness->textField(0)->text(), "王医生");
    EXPECT_EQ(harness->topViewController(), screen);
    closeMessage();
  }
}

// `state` is exactly 1, as the service wrote it, or the submission failed; a `code` the reply
// adds is a refusal first unless it is exactly zero.
TEST_F(ExpertCertifyTest, OnlyAStateOfExactlyOneWithNoRefusingCodeIsAnAcceptance) {
  // Replies are raw text because the spelling of the number decides. 1.0 and 1e0 equal 1 and are
  // still refused, 0.99999999999999999999 would round to 1 as a double, and 4294967297 is 2^32 +
  // 1, which cut to 32 bits would be 1. Likewise the code 4294967296 would be cut to 0.
  const struct {
    const char* reply;
    bool accepted;
  } cases[] = {
      {R"({"state":1})", true},
      {R"({"state":"1"})", true},
      {R"({"code":0,"state":1})", true},
      {R"({"code":"0","state":1})", true},
      {R"({"state":1.9})", false},
      {R"({"state":1.0})", false},
      {R"({"state":0.99999999999999999999})", false},
      {R"({"state":1e0})", false},
      {R"({"state":"1abc"})", false},
      {R"({"state":true})", false},
      {R"({"state":" 1"})", false},
      {R"({"state":"1 "})", false},
      {R"({"state":"1.0"})", false},
      {R"({"state":"+1"})", false},
      {R"({"state":"01"})", true},  // the digits of 1, as a code of "00" is 0
      {R"({"state":[1]})", false},
      {R"({"state":{"v":1}})", false},
      {R"({"state":4294967297})", false},
      {R"({"state":2})", false},
      {R"({"state":null})", false},
      {R"({"code":1,"msg":"已拒绝","state":1})", false},
      {R"({"code":-1,"state":1})", false},
      {R"({"code":4294967296,"state":1})", false},
      {R"({"code":0.5,"state":1})", false},
      {R"({"code":null,"state":1})", false},
      {R"({"code":"","state":1})", false},
      {R"({"code":NaN,"state":1})", false},
      {R"({"code":"ok","state":1})", false},
  };
  // The same key that submitted() reads, kept so that an accepted row can clear it.
  const std::string checking = std::string("42") + std::string(AccountKeys::kCheckingSuffix);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    // Each on a form of its own: an acceptance closes it.
    auto page = std::make_shared<ExpertCertifyController>();
    ASSERT_TRUE(root->navigationController());
    root->navigationController()->pushViewController(page, false);
    ASSERT_EQ(harness->topViewController(), page);
    server.on(kRoute, FakeReply::text(c.reply, "application/json"));
    fill("王医生", "13912345678", "02087654321");
    submit();
    if (c.accepted) {
      ASSERT_TRUE(harness->runUntil([&] { return submitted(); }));
      EXPECT_EQ(said(), Said{"提交成功"});
      harness->advance(0.5);
      // Compared with the page and not with a fixed screen: what lies beneath is the fixture's own
      // form until a refused row pops to the root.
      EXPECT_NE(harness->topViewController(), page);
      // Left in place, the flag would end the next accepted row's wait at once and fail the next
      // refused row.
      base::UserDefaults::standard().removeObjectForKey(checking);
      continue;
    }
    ASSERT_TRUE(harness->runUntil([&] {
      auto button = submitButton();
      // The lookup can give null, so the button is tested before it is asked.
      return button && button->isEnabled();
    }));
    EXPECT_EQ(said(), Said{"对不起，提交失败"});
    EXPECT_FALSE(submitted());
    EXPECT_EQ(harness->topViewController(), page);
    // Time moves on first so that the message is taken down before the next row's form is opened.
    harness->advance(0.5);
    root->navigationController()->popToRootViewControllerAnimated(false);
  }
}

TEST_F(ExpertCertifyTest, FailedCheckSendsNothingAndHidesItsMessageHalfASecondLater) {
  // Replaces the running clock, so the steps of 0.49 and 0.01 seconds land exactly on either side
  // of the half second, however slow the machine is.
  testing_support::ManualClockScope clock;
  fill("王", "13912345678", "02087654321");
  submit();
  // The check fails before the button would be turned off, so the doctor can correct the name and
  // submit again.
  EXPECT_TRUE(submitButton()->isEnabled());
  auto hud = ui::ProgressHUD::HUDForView(harness->window());
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->labelText(), "姓名需要输入2~4个汉字");
  harness->advance(0.49);
  EXPECT_TRUE(hud->isShown());
  harness->advance(0.01);
  EXPECT_FALSE(hud->isShown()) << "taken down half a second later, before it would go by itself";
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
