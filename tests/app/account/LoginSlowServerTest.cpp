// The log-in screen against a server that misbehaves slowly or at length: a reply trickled
// a byte a second, and a refusal whose message runs to megabytes.

#include <string>

#include "Account/DoctorInfo.h"
#include "LoginFixture.h"
#include "Tool/ApiOperationManager.h"
#include "base/Text.h"
#include "support/ManualClockScope.h"

namespace login_test {
namespace {

using testing_support::FakeReply;

TEST_F(LoginTest, AReplyTrickledAByteASecondEndsInTheFailureTextAtTheTimeOut) {
  testing_support::ManualClockScope clock;
  FakeReply trickle = FakeReply::json({{"code", 0}, {"data", doctorData()}});
  trickle.contentType = "application/json; charset=utf-8";
  // A byte each second would keep restarting a limit counted from the last byte received, so the
  // alert can come on time only if the limit covers the whole request.
  trickle.dripInterval = 1;
  server.on(kLoginRoute, trickle);
  auto login = openLogin();
  fill("13800000000", "demo1234");
  ASSERT_TRUE(harness->tap(LoginViewController::kLoginTitle)) << harness->lastError();
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kLoginRoute).size() == 1; }));

  // One second short of the limit nothing may have ended yet. Pending tasks run first, so an alert
  // raised too early would already stand when the list is read.
  clock.advance(ApiOperationManager::kTimeout - 1);
  base::RunLoop::main().runPending();
  EXPECT_TRUE(harness->alerts().empty());
  EXPECT_FALSE(ui::ProgressHUD::allHUDsForView(login->view()).empty()) << "still waiting for the reply";

  clock.advance(1);
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", "网络连接失败"}));
  clock.advance(1);  // the overlay's fade
  EXPECT_TRUE(ui::ProgressHUD::allHUDsForView(login->view()).empty());
  ASSERT_TRUE(harness->pressAlertButton("确定"));
  EXPECT_TRUE(harness->fillField(1, "demo1234")) << "the screen takes touches again: " << harness->lastError();
  // The bytes that did arrive must not leave a half-read doctor behind.
  EXPECT_TRUE(DoctorInfo::doctorInfo().pid.empty());
  EXPECT_FALSE(shellIsRoot());
}

TEST_F(LoginTest, ARefusalOfMegabytesShowsItsMessageCut) {
  const std::string huge = "密码错误" + std::string(12 * 1024 * 1024, '!');
  answerLogin({{"code", 1}, {"msg", huge}});
  openLogin();
  fill("13800000000", "demo1234");
  ASSERT_TRUE(harness->tap(LoginViewController::kLoginTitle)) << harness->lastError();
  ASSERT_TRUE(waitForAlert());
  const std::string shown = alert()->second;
  EXPECT_TRUE(shown.starts_with("密码错误!!!"));
  EXPECT_TRUE(shown.ends_with("…"));
  // The length is counted in UTF-16 units with the ellipsis included: 500 - 1 leaves 499 for the
  // message, which is the four ideographs and 495 of the 12,582,912 exclamation marks.
  EXPECT_EQ(base::text::utf16Length(shown), 500u);
}

}  // namespace
}  // namespace login_test
