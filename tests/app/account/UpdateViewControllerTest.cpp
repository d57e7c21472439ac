#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Account/AccountKeys.h"
#include "Account/UpdateViewController.h"
#include "AccountFixture.h"
#include "base/FileCalls.h"
#include "base/Paths.h"
#include "base/SecureStore.h"
#include "ui/NavigationController.h"

namespace account_test {
namespace {

using base::Value;
using testing_support::FakeReply;

class UpdateTest : public AccountClockTest {
 protected:
  std::shared_ptr<ui::ViewController> below = std::make_shared<ui::ViewController>();
  std::shared_ptr<UpdateViewController> screen;

  void SetUp() override {
    signIn();
    LogoutInfo remembered;
    remembered.phone = "13800000000";
    remembered.password = "oldPass1";
    ASSERT_TRUE(remembered.saveLogoutInfo(remembered));
    ASSERT_TRUE(base::SecureStore::shared().set(std::string(AccountKeys::kPassword), "oldPass1"));
    harness->host(ZVNavigationController::create(below));
    screen = AllocDeallocViewController::create<UpdateViewController>();
    below->navigationController()->pushViewController(screen, true);
    finishTransition();
  }

  // The old password, the new one, the new one again.
  void fill(const std::string& oldPassword, const std::string& newPassword, const std::string& again) {
    ASSERT_TRUE(harness->fillField(0, oldPassword)) << harness->lastError();
    ASSERT_TRUE(harness->fillField(1, newPassword)) << harness->lastError();
    ASSERT_TRUE(harness->fillField(2, again)) << harness->lastError();
  }
};

TEST_F(UpdateTest, TheChangeChecksTheNewPasswordAndOnlyTheOldOnesPresence) {
  struct Case {
    std::string oldPassword, newPassword, again, shown;  // shown "" : the request goes out
  };
  const std::string tooLong(118, 'a');
  const Case cases[] = {
      {"", "newPass1", "newPass1", "请输入旧密码"},
      {"oldPass1", "", "", "请输入新密码"},
      {"oldPass1", "abc12", "abc12", "请输入6~16位字母、数字密码"},
      {"oldPass1", "new pass1", "new pass1", "请输入6~16位字母、数字密码"},
      {"oldPass1", "oldPass1", "oldPass1", "新旧密码不能相同"},
      {"oldPass1", "newPass1", "newPass2", "两次输入的新密码不一致"},
      // The old password has no rule but must fit in one encryption block.
      {tooLong, "newPass1", "newPass1", "请输入6~16位字母、数字密码"},
      {"a", "newPass1", "newPass1", ""},
  };
  server.on(kBackPwdRoute, FakeReply::json({{"code", 2}, {"msg", "旧密码错误"}}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.oldPassword.substr(0, 10) + " / " + c.newPassword + " / " + c.again);
    const auto before = server.requestsTo(kBackPwdRoute).size();
    fill(c.oldPassword, c.newPassword, c.again);
    ASSERT_TRUE(harness->tap("确定")) << harness->lastError();
    if (c.shown.empty()) {
      ASSERT_TRUE(waitForAlert());
      EXPECT_EQ(alertMessage(), "旧密码错误");
      EXPECT_EQ(server.requestsTo(kBackPwdRoute).size(), before + 1);
    } else {
      EXPECT_EQ(alertMessage(), c.shown);
      EXPECT_EQ(server.requestsTo(kBackPwdRoute).size(), before);
    }
    dismissAlert();
  }
  EXPECT_EQ(LogoutInfo::logoutInfo().password, "oldPass1") << "nothing stored on a refusal";
}

TEST_F(UpdateTest, AnAcceptedChangeKeepsTheNewPasswordForTheNextLogInAndGoesBack) {
  fill("oldPass1", "newPass2", "newPass2");
  ASSERT_TRUE(harness->tap("确定"));
  ASSERT_TRUE(waitForAlert());
  auto request = server.requestsTo(kBackPwdRoute).back();
  EXPECT_EQ(request.method, "POST");
  std::vector<std::string> names;
  for (const auto& [name, value] : request.form) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"command", "oldpwd", "newpwd", "edit", "userid", "sign"}));
  EXPECT_EQ(decrypt(request.param("oldpwd")), "oldPass1");
  EXPECT_EQ(decrypt(request.param("newpwd")), "newPass2");
  EXPECT_EQ(request.param("edit"), "1");
  EXPECT_EQ(request.param("userid"), "10086");
  EXPECT_EQ(request.param("sign"), phoneSign("1")) << "the same sign for every doctor";

  EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", "修改成功"}));
  EXPECT_EQ(LogoutInfo::logoutInfo().password, "newPass2");
  EXPECT_EQ(LogoutInfo::logoutInfo().phone, "13800000000");
  EXPECT_EQ(base::SecureStore::shared().get(std::string(AccountKeys::kPassword)), "oldPass1");
  EXPECT_EQ(DoctorInfo::doctorInfo().pid, "10086") << "the session stays";
  finishTransition();
  EXPECT_EQ(harness->navigationStack().size(), 1u);
}

// The server took the new password, the secure store cannot keep it (its write fails once the
// change that waits was kept): the next start would renew the session with the old one but for
// that change, so the doctor hears it now, in words that name storage, and the change still waits.
TEST_F(UpdateTest, AnAcceptedPasswordTheSecureStoreCannotKeepIsTold) {
  fill("oldPass1", "newPass2", "newPass2");
  {
    base::files::FailingFileCalls failing({{EIO, base::files::FileCall::Rename, "store.json", 1}});
    ASSERT_TRUE(harness->tap("确定"));
    ASSERT_TRUE(harness->runUntil([&] { return harness->alerts().size() == 2; }));
  }
  EXPECT_EQ(harness->alerts()[0]->message(), "手机存储暂时无法写入,登录信息未能保存,退出应用后需重新登录");
  EXPECT_EQ(harness->alerts()[1]->message(), "修改成功");
  ASSERT_TRUE(LogoutInfo::pendingChange());
  EXPECT_EQ(LogoutInfo::pendingChange()->password, "newPass2");
}

// The server took the new password and the remembered log-in holds it, but the spent pair's
// removal fails: the doctor is told that, and that he need not log in again, which is true.
TEST_F(UpdateTest, ASpentPairTheSecureStoreCannotRemoveIsToldAsItIs) {
  fill("oldPass1", "newPass2", "newPass2");
  {
    // The change kept, the new password remembered, then the removal of the pair fails once.
    base::files::FailingFileCalls failing({{EIO, base::files::FileCall::Rename, "store.json", 2, 1}});
    ASSERT_TRUE(harness->tap("确定"));
    ASSERT_TRUE(harness->runUntil([&] { return harness->alerts().size() == 2; }));
  }
  EXPECT_EQ(harness->alerts()[0]->message(), "手机存储暂时无法写入,修改已生效,无需重新登录");
  EXPECT_EQ(harness->alerts()[1]->message(), "修改成功");
  EXPECT_EQ(LogoutInfo::logoutInfo().password, "newPass2");
}

// A change whose pair for the remembered log-in the secure store does not keep is not sent: the
// service would take a password the next start knows nothing of. The doctor hears why.
TEST_F(UpdateTest, AChangeThePhoneCannotRememberIsNotSent) {
  const auto store = base::paths::library() / "SecureStore" / "store.json";
  ASSERT_TRUE(std::filesystem::remove(store));
  ASSERT_TRUE(std::filesystem::create_directories(store / "in-the-way"));
  fill("oldPass1", "newPass2", "newPass2");
  ASSERT_TRUE(harness->tap("确定"));
  EXPECT_EQ(alertMessage(), "手机存储无法写入,未能提交修改");
  EXPECT_TRUE(server.requestsTo(kBackPwdRoute).empty());
  EXPECT_EQ(harness->topViewController(), screen);
  std::filesystem::remove_all(store);
}

// The change waits, kept, from before its request leaves until its answer: taken, the remembered
// log-in holds it; refused, it goes; with no answer, it waits for the next log-in to settle.
TEST_F(UpdateTest, TheChangeWaitsFromBeforeItsRequestUntilItsAnswer) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::optional<std::string> waiting, remembered;
  };
  const Case cases[] = {
      {"taken", FakeReply::json({{"code", 0}, {"msg", "修改成功"}}), std::nullopt, "newPass2"},
      {"refused", FakeReply::json({{"code", 2}, {"msg", "旧密码错误"}}), std::nullopt, "oldPass1"},
      {"a reply that cannot be used", FakeReply::json({{"msg", "?"}}), "newPass2", "oldPass1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogoutInfo remembered = LogoutInfo::logoutInfo();
    remembered.password = "oldPass1";
    ASSERT_TRUE(remembered.saveLogoutInfo(remembered));
    ASSERT_TRUE(LogoutInfo::dropPendingChange());
    auto gate = std::make_shared<testing_support::ReplyGate>();
    server.on(kBackPwdRoute, c.reply.heldBy(gate));
    const auto before = server.requestsTo(kBackPwdRoute).size();
    fill("oldPass1", "newPass2", "newPass2");
    ASSERT_TRUE(harness->tap("确定"));
    ASSERT_TRUE(waitForRequests(kBackPwdRoute, before + 1));
    ASSERT_TRUE(LogoutInfo::pendingChange()) << "kept before the request left";
    EXPECT_EQ(LogoutInfo::pendingChange()->phone, "13800000000");
    EXPECT_EQ(LogoutInfo::pendingChange()->password, "newPass2");
    gate->open();
    ASSERT_TRUE(waitForAlert());
    const auto waiting = LogoutInfo::pendingChange();
    EXPECT_EQ(waiting ? std::optional<std::string>(waiting->password) : std::nullopt, c.waiting);
    EXPECT_EQ(LogoutInfo::logoutInfo().password, c.remembered);
    dismissAlert();
    if (harness->topViewController() != screen) {
      finishTransition();
      screen = AllocDeallocViewController::create<UpdateViewController>();
      below->navigationController()->pushViewController(screen, true);
      finishTransition();
    }
  }
}

TEST_F(UpdateTest, AChangeAcceptedAfterTheScreenClosedIsStillRemembered) {
  FakeReply slow = FakeReply::json({{"code", 0}, {"msg", "修改成功"}});
  slow.delay = 0.3;
  server.on(kBackPwdRoute, slow);
  fill("oldPass1", "newPass2", "newPass2");
  ASSERT_TRUE(harness->tap("确定"));
  std::weak_ptr<UpdateViewController> weak = screen;
  below->navigationController()->popViewControllerAnimated(false);
  screen.reset();
  finishTransition();
  ASSERT_TRUE(weak.expired());
  ASSERT_TRUE(harness->runUntil([] { return LogoutInfo::logoutInfo().password == "newPass2"; }));
  EXPECT_TRUE(harness->alerts().empty()) << "nobody is left to tell";
}

TEST_F(UpdateTest, RefusalsWithoutTextShowNothingAndFailuresAlwaysShowTheNetworkText) {
  server.on(kBackPwdRoute, FakeReply::json({{"code", 2}}));
  fill("oldPass1", "newPass2", "newPass2");
  ASSERT_TRUE(harness->tap("确定"));
  ASSERT_TRUE(waitForRequests(kBackPwdRoute, 1));
  base::RunLoop::main().runPending();
  EXPECT_TRUE(harness->alerts().empty());

  server.on(kBackPwdRoute, FakeReply::json({{"msg", "?"}}));
  ASSERT_TRUE(harness->tap("确定"));
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "服务器返回数据异常，请稍后重试");
  dismissAlert();

  server.stop();
  ASSERT_TRUE(harness->tap("确定"));
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "网络连接异常");
  EXPECT_EQ(harness->topViewController(), screen);
  EXPECT_EQ(LogoutInfo::logoutInfo().password, "oldPass1");
}

}  // namespace
}  // namespace account_test
