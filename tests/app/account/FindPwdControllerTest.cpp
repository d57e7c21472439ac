/*
 * Drives the password reset screen from its fields to what it leaves behind. The phone, code and
 * new password are checked locally, and only a form that passes reaches the server. An accepted
 * reset stores the phone and password for the next log-in, hands the phone to the log-in screen
 * that opened it and closes; a refusal or a network failure leaves the screen open. Screens pushed
 * with animation need finishTransition() before their fields are used, and timed notices go when
 * the harness advances the clock.
 */
#include <memory>

#include "Account/AccountKeys.h"
#include "Account/FindPwdController.h"
#include "Account/SmsCodeSender.h"
#include "AccountFixture.h"
#include "Tool/ApiSessionManager.h"
#include "base/SecureStore.h"
#include "base/UserDefaults.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"

namespace account_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// The reset's fields: the phone, the SMS code, the new password.
void fillReset(testing_support::AppHarness& harness, const std::string& phone, const std::string& code,
               const std::string& password) {
  // Fields are found by position, so a change in the screen's field order has to be followed here.
  ASSERT_TRUE(harness.fillField(0, phone)) << harness.lastError();
  ASSERT_TRUE(harness.fillField(1, code)) << harness.lastError();
  ASSERT_TRUE(harness.fillField(2, password)) << harness.lastError();
}

TEST_F(AccountTest, TheResetChecksItsFieldsInOrderBeforeSending) {
  struct Case {
    std::string phone, code, password, shown;  // shown "" : the request goes out
  };
  // Each refused row has one fault. "abcdefgh12345678X" is 17 characters, one over the limit, and
  // the last row is the same text at 16, which passes; "abc-123" has a fitting length but a
  // hyphen. The passing row must stay last, because its values are submitted again after the loop.
  const Case cases[] = {
      {"", "123456", "abc123", "请输入手机号码"},
      {"2391234567", "123456", "abc123", "请输入正确手机号"},
      {"13912345678", "", "abc123", "请输入验证码"},
      {"13912345678", "123456", "", "请输入新的密码"},
      {"13912345678", "123456", "abcdefgh12345678X", "请输入6~16位字母、数字密码"},
      {"13912345678", "123456", "abc-123", "请输入6~16位字母、数字密码"},
      {"13912345678", "123456", "abcdefgh12345678", ""},
  };
  // The server refuses even the valid row, so the screen stays open with its fields filled.
  server.on(kBackPwdRoute, FakeReply::json({{"code", 4}, {"msg", "验证码已过期"}}));
  auto screen = hostScreen(AllocDeallocViewController::create<FindPwdController>());
  EXPECT_EQ(screen->title(), "找回密码");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phone + " / " + c.code + " / " + c.password);
    // Counted per row, so the comparison below shows whether this very tap sent something.
    const auto before = server.requestsTo(kBackPwdRoute).size();
    fillReset(*harness, c.phone, c.code, c.password);
    ASSERT_TRUE(harness->tap("重置密码")) << harness->lastError();
    if (!c.shown.empty()) {
      EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", c.shown}));
      EXPECT_EQ(server.requestsTo(kBackPwdRoute).size(), before);
    } else {
      // A local check raises its alert within the tap, but this one has to wait for the server's
      // reply.
      ASSERT_TRUE(waitForAlert());
      EXPECT_EQ(alertMessage(), "验证码已过期") << "a refusal shows its msg";
      EXPECT_EQ(server.requestsTo(kBackPwdRoute).size(), before + 1);
    }
    // A leftover alert would be read as the next row's result.
    dismissAlert();
  }
  // A refusal without msg still shows the alert, with an empty text.
  server.on(kBackPwdRoute, FakeReply::json({{"code", 4}}));
  // The fields still hold the last row's valid values, so the tap goes straight to the server.
  ASSERT_TRUE(harness->tap("重置密码"));
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", ""}));
}

TEST_F(AccountTest, TheRecoveryCodeIsAskedForWithFromBackAndTheServiceLineNamesTheNumber) {
  // The service number is set before the screen is created, since the line looked up below already
  // contains it.
  sandbox.setSettings({{"APIBaseURL", server.baseURL()},
                       {"ClubHostURL", server.baseURL() + "club/"},
                       {"CustomerServicePhone", "400-123-4567"}});
  auto screen = hostScreen(AllocDeallocViewController::create<FindPwdController>());
  auto service = std::dynamic_pointer_cast<ui::Label>(harness->find("请拨打400-123-4567联系客服找回密码"));
  ASSERT_TRUE(service);
  const auto line = service->attributedText();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->string(), "请拨打400-123-4567联系客服找回密码");
  // Positions count characters: the three before the number are 0 to 2, the number's twelve are 3
  // to 14, and 15 is the first one after it. Only the number has the highlight colour.
  EXPECT_EQ(line->attributesAt(0).foregroundColor, ui::Color::rgb255(153, 153, 153));
  EXPECT_EQ(line->attributesAt(3).foregroundColor, ui::Color::rgb255(13, 195, 206));
  EXPECT_EQ(line->attributesAt(15).foregroundColor, ui::Color::rgb255(153, 153, 153));

  ASSERT_TRUE(harness->tap("获取验证码"));
  EXPECT_EQ(alertMessage(), "请输入手机号") << "the code button's own empty-phone text";
  dismissAlert();
  ASSERT_TRUE(harness->fillField(0, "13912345678"));
  ASSERT_TRUE(harness->tap("获取验证码"));
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), sentText("13912345678"));
  auto request = server.requestsTo(kSendCodeRoute).back();
  EXPECT_EQ(request.param("from"), "back");
  EXPECT_EQ(request.param("sign"), phoneSign("13912345678"));
  EXPECT_TRUE(harness->findShowing("重新发送(60)")) << "the code button counts down";
}

TEST_F(AccountClockTest, AResetFillsTheLogInPhoneKeepsTheNewPasswordAndGoesBack) {
  LogoutInfo earlier;
  // Phone and password both differ from those of the reset, so each later check can tell a kept
  // value from a new one.
  earlier.phone = "13800000000";
  earlier.password = "oldPass1";
  ASSERT_TRUE(earlier.saveLogoutInfo(earlier));
  auto login = openLogin();
  finishTransition();
  ASSERT_TRUE(harness->tap("忘记密码"));
  finishTransition();
  auto screen = std::dynamic_pointer_cast<FindPwdController>(harness->topViewController());
  ASSERT_TRUE(screen);
  // Watches the screen without keeping it alive. The strong pointer is dropped after the tap, so
  // the check at the end finds any other owner that still holds it.
  std::weak_ptr<FindPwdController> weak = screen;
  fillReset(*harness, "13912345678", "123456", "newPass77");
  ASSERT_TRUE(harness->tap("重置密码"));
  screen.reset();
  ASSERT_TRUE(harness->runUntil([&] { return !harness->alerts().empty(); }));

  auto request = server.requestsTo(kBackPwdRoute).back();
  EXPECT_EQ(request.method, "POST");
  std::vector<std::string> names;
  for (const auto& [name, value] : request.form) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"command", "phone", "code", "edit", "newpwd", "sign"}));
  EXPECT_EQ(request.param("edit"), "0");
  EXPECT_EQ(request.param("code"), "123456");
  // The password travels encrypted, so it is decrypted before it is compared.
  EXPECT_EQ(decrypt(request.param("newpwd")), "newPass77");
  // The sign covers the phone followed directly by the value of edit, here "139123456780".
  EXPECT_EQ(request.param("sign"), phoneSign("13912345678" + std::string("0")));

  auto notice = harness->alerts().back();
  EXPECT_EQ(notice->title(), "提示:");
  EXPECT_EQ(notice->message(), "重置密码成功");
  // Without buttons the user cannot dismiss the notice, so its timer has to.
  EXPECT_EQ(notice->numberOfButtons(), 0);
  finishTransition();
  // The log-in screen is on top again, so index 0 is now its phone field and no longer the
  // reset's.
  EXPECT_EQ(harness->textField(0)->text(), "13912345678");
  EXPECT_EQ(harness->textField(1)->text(), "oldPass1") << "the log-in's password field keeps what it held";
  // The remembered log-in pairs the phone found again with its own password, never another's.
  EXPECT_EQ(LogoutInfo::logoutInfo().password, "newPass77");
  EXPECT_EQ(LogoutInfo::logoutInfo().phone, "13912345678");
  EXPECT_EQ(base::SecureStore::shared().get(std::string(AccountKeys::kPassword)), "newPass77");
  EXPECT_TRUE(base::UserDefaults::standard().objectForKey("pwd").is_null()) << "no password in clear text";

  finishTransition();
  // The reset screen has gone while its notice is still up, so the notice does not depend on the
  // screen.
  EXPECT_EQ(harness->navigationStack().size(), 1u);
  EXPECT_FALSE(harness->alerts().empty());
  harness->advance(2);
  EXPECT_TRUE(harness->alerts().empty()) << "the notice closes itself after 2 seconds";
  // Lets queued callbacks run and release what they hold before the screen is expected to be
  // destroyed.
  base::RunLoop::main().runPending();
  EXPECT_TRUE(weak.expired());
}

TEST_F(AccountClockTest, AResetWithoutOpenerBlockStillSucceedsAndAFailureShowsABriefNotice) {
  // A plain screen that gives the reset nothing to call back, so success must not depend on an
  // opener that takes the phone.
  auto root = std::make_shared<ui::ViewController>();
  harness->host(ZVNavigationController::create(root));
  auto screen = AllocDeallocViewController::create<FindPwdController>();
  root->navigationController()->pushViewController(screen, true);
  finishTransition();
  fillReset(*harness, "13912345678", "123456", "newPass77");
  ASSERT_TRUE(harness->tap("重置密码"));
  ASSERT_TRUE(waitForAlert());
  finishTransition();
  EXPECT_EQ(harness->navigationStack().size(), 1u);
  // Closes the first reset's notice, so the later check for no alerts concerns the failed attempt.
  harness->advance(2);

  auto again = AllocDeallocViewController::create<FindPwdController>();
  root->navigationController()->pushViewController(again, true);
  finishTransition();
  server.stop();
  // A password different from the stored one, so an unwanted write on failure would show.
  fillReset(*harness, "13912345678", "123456", "newPass88");
  ASSERT_TRUE(harness->tap("重置密码"));
  auto window = ui::Application::shared().windows().back();
  ASSERT_TRUE(harness->runUntil([&] { return !ui::ProgressHUD::allHUDsForView(window).empty(); }));
  EXPECT_EQ(ui::ProgressHUD::allHUDsForView(window).back()->labelText(), "网络异常");
  EXPECT_TRUE(harness->alerts().empty());
  harness->advance(0.5 + 0.5);
  EXPECT_TRUE(ui::ProgressHUD::allHUDsForView(window).empty());
  EXPECT_EQ(LogoutInfo::logoutInfo().password, "newPass77") << "nothing is stored on a failure";
  EXPECT_EQ(harness->topViewController(), again);
}

TEST_F(AccountClockTest, AResetAcceptedAfterTheScreenClosedIsStillRemembered) {
  FakeReply slow = FakeReply::json({{"code", 0}, {"msg", "重置成功"}});
  // The delay leaves time to close the screen before the acceptance arrives.
  slow.delay = 0.3;
  server.on(kBackPwdRoute, slow);
  auto root = std::make_shared<ui::ViewController>();
  harness->host(ZVNavigationController::create(root));
  std::weak_ptr<FindPwdController> weak;
  {
    // Held inside this block so that no strong pointer of the test outlives it.
    auto screen = AllocDeallocViewController::create<FindPwdController>();
    weak = screen;
    root->navigationController()->pushViewController(screen, true);
    finishTransition();
    fillReset(*harness, "13912345678", "123456", "newPass99");
    ASSERT_TRUE(harness->tap("重置密码"));
  }
  root->navigationController()->popViewControllerAnimated(false);
  finishTransition();
  // The screen must be gone before the reply is handled; otherwise the test would not show that
  // storing the password works without it.
  ASSERT_TRUE(weak.expired());
  // With no screen or alert to wait for, the stored log-in itself is polled.
  ASSERT_TRUE(harness->runUntil([] { return LogoutInfo::logoutInfo().password == "newPass99"; }));
  EXPECT_EQ(base::SecureStore::shared().get(std::string(AccountKeys::kPassword)), "newPass99");
  EXPECT_TRUE(harness->alerts().empty()) << "nobody is left to tell";
}

}  // namespace
}  // namespace account_test
