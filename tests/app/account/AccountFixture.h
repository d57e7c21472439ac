#pragma once
// The account screens (registration, recovery, change, binding) against a fake API server
// that answers the account commands, on top of the log-in fixture: its IM hub knows the
// doctor's IM account, and the log-in route answers with the doctor.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Account/DoctorInfo.h"
#include "Account/LogoutInfo.h"
#include "LoginFixture.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "Tool/ZVNavigationController.h"
#include "base/RunLoop.h"
#include "support/DemoKey.h"
#include "support/ManualClockScope.h"
#include "ui/Button.h"
#include "ui/TextField.h"

namespace account_test {

inline constexpr const char* kSendCodeRoute = "club/doctorApp.interface.php?command=sendCode";
inline constexpr const char* kRegisterRoute = "club/doctorApp.interface.php?command=register";
inline constexpr const char* kBackPwdRoute = "club/doctorApp.interface.php?command=backPwd";
inline constexpr const char* kBindPhoneRoute = "club/doctorApp.interface.php?command=bindPhone";
inline constexpr const char* kCodeSentText = "短信验证码已发送至手机：%@，请在三分钟内完成验证。";

inline std::string sentText(const std::string& phone) {
  std::string text = kCodeSentText;
  return text.replace(text.find("%@"), 2, phone);
}

inline std::string phoneSign(const std::string& text) { return Md5::getMd5_32Bit_String(text + ApiSign::apiKey()); }

inline std::optional<std::string> decrypt(const std::string& base64) {
  return testing_support::decryptWithDemoKey(base64);
}

class AccountTest : public login_test::LoginTest {
 protected:
  AccountTest() {
    server.on(kSendCodeRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "发送成功"}}));
    server.on(kRegisterRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "注册成功"}}));
    server.on(kBackPwdRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "成功"}}));
    server.on(kBindPhoneRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "绑定成功"}}));
  }

  // A screen at the root of its own navigation stack in the key window.
  template <typename T>
  std::shared_ptr<T> hostScreen(std::shared_ptr<T> screen) {
    harness->host(ZVNavigationController::create(screen));
    return screen;
  }

  // The doctor signed in, as the log-in stores the record.
  void signIn(const std::string& phone = "13800000000") {
    auto data = login_test::doctorData();
    data["phone"] = phone;
    DoctorInfo::doctorInfo().saveDoctorInfoWithDict(data);
  }

  std::optional<std::pair<std::string, std::string>> alert() const { return LoginTest::alert(); }
  std::string alertMessage() const {
    auto shown = alert();
    return shown ? shown->second : std::string("<no alert>");
  }
  // Answers the standing alert, so the screen takes touches again.
  void dismissAlert() { ASSERT_TRUE(harness->pressAlertButton("确定")) << harness->lastError(); }

  // The loading overlay of the screen has gone (its hiding is animated).
  bool overlayGone(const std::shared_ptr<ui::ViewController>& screen) {
    return harness->runUntil([&] { return ui::ProgressHUD::allHUDsForView(screen->view()).empty(); });
  }

  bool waitForRequests(const std::string& route, std::size_t count) {
    return harness->runUntil([&] { return server.requestsTo(route).size() >= count; });
  }
};

// The same with the run loop's clock in the test's hands: countdowns, notices, animations.
class AccountClockTest : public AccountTest {
 protected:
  testing_support::ManualClockScope clock;
  // Lets a push or pop animation end without touching a countdown's whole seconds.
  void finishTransition() { harness->advance(0.4); }
};

}  // namespace account_test
